#pragma once
// A one-line text entry. Tapping it (or selecting it) while interactable and
// not readOnly focuses it and opens the phone's keyboard (ScreenKeyboard.h),
// whose host sends the edited text back whole (ReplaceText); without one,
// typing goes through Type and Backspace (the scenario driver's keyboard). The edit ends
// on the Return key, on Submit, or when the selection moves elsewhere
// (another tap), and then onEndEdit runs with the text. onValueChanged runs
// after every change of the text, whether typed or set with SetText.
//
// textComponent, when set, shows the text; placeholder, when set, is
// enabled only while the text is empty. Both are scene-set and belong to
// the field's own subtree.

#include <string>
#include <string_view>

#include "engine/Event.h"
#include "ui/Selectable.h"

namespace ui {

class Graphic;
class Text;

class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
 public:
  bool readOnly = false;
  int characterLimit = 0;  // in characters (UTF-8 code points); 0: none
  Text* textComponent = nullptr;
  Graphic* placeholder = nullptr;
  engine::Event<const std::string&> onValueChanged;
  engine::Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(std::string value);  // onValueChanged when it differs
  void SetTextWithoutNotify(std::string value);

  bool isFocused() const { return focused_; }
  bool editable() const { return IsInteractable() && !readOnly; }
  // Focus (opens the keyboard) when editable.
  void ActivateInputField();
  // Ends a running edit: unfocus, then onEndEdit. No-op when not focused.
  void DeactivateInputField();
  void Submit() { DeactivateInputField(); }

  // Keyboard input; ignored unless focused and editable. One onValueChanged
  // per call that changed the text.
  void Type(std::string_view characters);
  void Backspace();
  // The keyboard's whole text, cut to characterLimit; ignored unless
  // focused and editable. onValueChanged when the text changed.
  void ReplaceText(std::string_view text);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnSelect(const BaseEventData& e) override;
  void OnDeselect(const BaseEventData& e) override;
  void OnUpdateSelected(const BaseEventData& e) override;

 private:
  void Changed(bool notify);
  void ShowText();
  void CloseKeyboard();

  std::string text_;
  bool focused_ = false;
  bool keyboardOpen_ = false;
};

}  // namespace ui
