#pragma once
// The phone's on-screen keyboard, as the host gives it. An InputField that
// gains the focus opens it and one that loses the focus (or goes away)
// closes it; while it is open the host shows its own text entry over the
// field (InputField::screenRect) and sends the text back whole with
// InputField::ReplaceText, and its done key ends the edit (Submit).
// Without a keyboard (the simulated phone, tests) a focused field takes
// Type and Backspace instead. Main thread only; the keyboard is owned by
// the host and must outlive its registration.

namespace ui {

class InputField;

class ScreenKeyboard {
 public:
  virtual ~ScreenKeyboard() = default;
  virtual void Open(InputField& field) = 0;
  // Called only for the field last opened; the field may be about to go away.
  virtual void Close(InputField& field) = 0;

  static ScreenKeyboard* Current();
  static void SetCurrent(ScreenKeyboard* keyboard);
};

}  // namespace ui
