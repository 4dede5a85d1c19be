/*
 * Looks a GLFW key code up in a fixed switch; a code outside it, GLFW_KEY_UNKNOWN included, gives
 * an empty view, and the names are literals, so a returned view never dangles.
 */
#include "window/GlfwKeyNames.h"

#include <GLFW/glfw3.h>

namespace window {

std::string_view KeyNameOf(int key) {
  switch (key) {
    case GLFW_KEY_W: return "KeyW";
    case GLFW_KEY_S: return "KeyS";
    case GLFW_KEY_A: return "KeyA";
    case GLFW_KEY_D: return "KeyD";
    case GLFW_KEY_Q: return "KeyQ";
    case GLFW_KEY_E: return "KeyE";
    case GLFW_KEY_P: return "KeyP";
    case GLFW_KEY_LEFT: return "ArrowLeft";
    case GLFW_KEY_RIGHT: return "ArrowRight";
    case GLFW_KEY_UP: return "ArrowUp";
    case GLFW_KEY_DOWN: return "ArrowDown";
    case GLFW_KEY_ESCAPE: return "Escape";
    case GLFW_KEY_F12: return "F12";
    default: return {};
  }
}

}  // namespace window
