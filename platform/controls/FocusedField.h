#pragma once
// Text from a real keyboard or the clipboard, for the input field the user
// tapped (the one the phone's on-screen keyboard would type into).

#include <string>
#include <string_view>

namespace engine {
class Runtime;
}
namespace ui {
class InputField;
}

namespace controls {

// The focused, editable input field of the scene's event system, or null.
ui::InputField* FocusedField(const engine::Runtime& runtime);
// Types UTF-8 text into the focused field; false when none is focused.
// Line breaks and other control characters are left out: the fields hold
// one line.
bool TypeIntoFocusedField(const engine::Runtime& runtime, std::string_view utf8);
// Deletes the character before the caret; false when no field is focused.
bool BackspaceInFocusedField(const engine::Runtime& runtime);
// A Unicode code point as UTF-8 (what a window's character event gives).
std::string Utf8Of(char32_t codePoint);

}  // namespace controls
