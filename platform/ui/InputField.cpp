/*
 * Edits a UTF-8 string and mirrors it to a text component and a placeholder. A click or selection
 * gives the field focus and opens the screen keyboard if there is one; Type, ReplaceText and
 * Backspace work only with focus, cut at whole code points and lead to Changed, which refreshes
 * the display before notifying. Return or deselection ends the edit.
 */
#include "ui/InputField.h"

#include "engine/Runtime.h"
#include "ui/Graphic.h"
#include "ui/ScreenKeyboard.h"
#include "ui/Text.h"

namespace ui {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx. In C3 A9 only A9 matches, so the pair counts as
// one code point.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t CodePoints(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) n += IsContinuation(c) ? 0 : 1;
  return n;
}

// The longest prefix of s with at most `count` code points.
std::string_view FirstCodePoints(std::string_view s, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
    // For the bytes 61 C3 A9 62 and a count of 2 this stops at index 3, keeping the two-byte
    // character whole.
    if (seen == count) return s.substr(0, i);
    ++seen;
  }
  return s;
}

}  // namespace

void InputField::SetText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  Changed(true);
}

void InputField::SetTextWithoutNotify(std::string value) {
  text_ = std::move(value);
  Changed(false);
}

void InputField::ActivateInputField() {
  if (!editable() || focused_) return;
  focused_ = true;
  if (ScreenKeyboard* keyboard = ScreenKeyboard::Current()) {
    keyboardOpen_ = true;
    keyboard->Open(*this);
  }
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the listeners run, so one that deactivates the field again does not end the
  // edit twice.
  focused_ = false;
  CloseKeyboard();
  onEndEdit.Invoke(text_);
}

void InputField::CloseKeyboard() {
  if (!keyboardOpen_) return;
  keyboardOpen_ = false;
  if (ScreenKeyboard* keyboard = ScreenKeyboard::Current()) keyboard->Close(*this);
}

void InputField::Type(std::string_view characters) {
  if (!focused_ || !editable() || characters.empty()) return;
  if (characterLimit > 0) {
    size_t have = CodePoints(text_);
    // SetText applies no limit, so the text may already be longer; with 7 of 5 the unsigned
    // subtraction would wrap, hence 0.
    size_t room = have >= static_cast<size_t>(characterLimit) ? 0 : static_cast<size_t>(characterLimit) - have;
    characters = FirstCodePoints(characters, room);
    if (characters.empty()) return;
  }
  text_.append(characters);
  Changed(true);
}

void InputField::ReplaceText(std::string_view text) {
  if (!focused_ || !editable()) return;
  if (characterLimit > 0) text = FirstCodePoints(text, static_cast<size_t>(characterLimit));
  SetText(std::string(text));
}

void InputField::Backspace() {
  if (!focused_ || !editable() || text_.empty()) return;
  size_t end = text_.size() - 1;
  while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
  text_.erase(end);
  Changed(true);
}

void InputField::Changed(bool notify) {
  ShowText();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::ShowText() {
  if (textComponent) textComponent->text = text_;
  if (placeholder) placeholder->SetEnabled(text_.empty());
}

void InputField::OnEnable() { ShowText(); }

// Hiding the field drops the focus without ending the edit: the screen is
// going away, and its listeners may be going with it.
void InputField::OnDisable() {
  focused_ = false;
  CloseKeyboard();
  Selectable::OnDisable();
}

void InputField::OnDestroy() { CloseKeyboard(); }

// Selection has usually given focus already and this does nothing; after Return the field is still
// selected, and only the click brings focus back.
void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect(const BaseEventData& e) {
  Selectable::OnSelect(e);
  ActivateInputField();
}

void InputField::OnDeselect(const BaseEventData& e) {
  Selectable::OnDeselect(e);
  DeactivateInputField();
}

void InputField::OnUpdateSelected(const BaseEventData&) {
  if (focused_ && runtime().input().GetKeyDown(engine::KeyCode::Return)) DeactivateInputField();
}

}  // namespace ui
