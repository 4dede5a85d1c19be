#pragma once
// GLFW key codes to the portable key names of controls::KeyBindings
// (KeyboardEvent.code names: "KeyW", "ArrowLeft", "Escape", "F12").

#include <string_view>

namespace window {

// Empty for a key no binding uses.
std::string_view KeyNameOf(int glfwKey);

}  // namespace window
