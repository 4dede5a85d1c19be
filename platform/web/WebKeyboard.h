#pragma once
// The phone's keyboard in the browser: a focused input field of the app
// gets a real text element of the page (web/text-entry.js) laid over it,
// which the page focuses, so the phone opens its keyboard, and which takes
// typing, IME composition, paste and the keyboard's done key the way any
// web page's field does. The page sends the element's whole text after each
// edit (TextEntered) and its done key (Done); every frame Place tells the
// page where the field is now (it moves with its screen's animations).
// Main thread only.

#include <string>
#include <string_view>

#include "ui/Rect.h"
#include "ui/ScreenKeyboard.h"

namespace web {

class WebKeyboard final : public ui::ScreenKeyboard {
 public:
  void Open(ui::InputField& field) override;
  void Close(ui::InputField& field) override;

  // The field's text after the element's `text` (cut to the field's
  // limit), which the page puts back into the element; empty with no field.
  std::string TextEntered(std::string_view text);
  void Done();
  // Tells the page the open field's rectangle and text size (screen
  // pixels, origin lower left) when they changed.
  void Place();

  bool open() const { return field_ != nullptr; }

 private:
  ui::InputField* field_ = nullptr;
  ui::Rect placed_;
  float placedFont_ = 0.0f;
};

}  // namespace web
