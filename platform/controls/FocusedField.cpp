/*
 * Finds the input field that should receive keyboard text, edits it, and encodes code points as
 * UTF-8. Typing and backspace each look the field up afresh, so no pointer to it is kept between
 * calls.
 */
#include "controls/FocusedField.h"

#include "engine/GameObject.h"
#include "ui/EventSystem.h"
#include "ui/InputField.h"

namespace controls {

ui::InputField* FocusedField(const engine::Runtime&) {
  ui::EventSystem* events = ui::EventSystem::current();
  engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  auto* field = selected ? selected->GetComponent<ui::InputField>() : nullptr;
  return field && field->isFocused() && field->editable() ? field : nullptr;
}

bool TypeIntoFocusedField(const engine::Runtime& runtime, std::string_view utf8) {
  ui::InputField* field = FocusedField(runtime);
  if (!field) return false;
  std::string line;
  line.reserve(utf8.size());
  // The cast matters: bytes of multi-byte UTF-8 characters are 0x80 or above, negative in a signed
  // char, and would be dropped as control characters.
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) line += c;
  if (!line.empty()) field->Type(line);
  // Text made only of control characters still returns true, because a field was there to take it.
  return true;
}

bool BackspaceInFocusedField(const engine::Runtime& runtime) {
  ui::InputField* field = FocusedField(runtime);
  if (!field) return false;
  field->Backspace();
  return true;
}

std::string Utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+00E9 gives 0xC0 | 0x03 and 0x80 | 0x29, the bytes C3 A9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    if (cp >= 0xD800 && cp <= 0xDFFF) return {};  // a lone surrogate is no character
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x110000) {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  // Values from 0x110000 up match no branch and return an empty string.
  return out;
}

}  // namespace controls
