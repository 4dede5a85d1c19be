/*
 * Static GLFW callbacks find their WindowInput through the window's user pointer, and the handlers
 * pass each event to the fingers, the walker, the focused field or an action. Button and wheel
 * events carry no position, so they use the one OnCursor stored last. What is held down is spread
 * over the fingers, the walker, heldAppKeys_ and looking_. A change of control or a loss of focus
 * clears all four, since the matching releases would then be ignored or never arrive.
 */
#include "window/WindowInput.h"

#include <GLFW/glfw3.h>

#include "controls/FocusedField.h"
#include "controls/KeyBindings.h"
#include "engine/Runtime.h"
#include "window/GlfwKeyNames.h"

namespace window {

using controls::Control;

WindowInput::WindowInput(GLFWwindow* window, engine::Runtime& runtime, controls::FingerMouse& fingers,
                         controls::PhoneWalker& walker, Actions actions)
    : window_(window), runtime_(runtime), fingers_(fingers), walker_(walker), actions_(std::move(actions)) {
  // Without this a click made before the first mouse movement would act at (0, 0).
  glfwGetCursorPos(window_, &cursorX_, &cursorY_);
  // Set before the callbacks, which dereference it without a null check. The window has one user
  // pointer, so no other code may use it while this object lives.
  glfwSetWindowUserPointer(window_, this);
  glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int mods) { Of(w).OnKey(key, action, mods); });
  glfwSetCharCallback(window_, [](GLFWwindow* w, unsigned cp) { Of(w).OnChar(cp); });
  glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) { Of(w).OnMouseButton(button, action); });
  glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) { Of(w).OnCursor(x, y); });
  glfwSetScrollCallback(window_, [](GLFWwindow* w, double, double dy) { Of(w).OnScroll(dy); });
  glfwSetWindowFocusCallback(window_, [](GLFWwindow* w, int focused) { Of(w).OnFocus(focused == GLFW_TRUE); });
}

WindowInput::~WindowInput() {
  // The callbacks go before the pointer they read, so no event can reach a destroyed object.
  glfwSetKeyCallback(window_, nullptr);
  glfwSetCharCallback(window_, nullptr);
  glfwSetMouseButtonCallback(window_, nullptr);
  glfwSetCursorPosCallback(window_, nullptr);
  glfwSetScrollCallback(window_, nullptr);
  glfwSetWindowFocusCallback(window_, nullptr);
  glfwSetWindowUserPointer(window_, nullptr);
}

WindowInput& WindowInput::Of(GLFWwindow* window) { return *static_cast<WindowInput*>(glfwGetWindowUserPointer(window)); }

void WindowInput::SetUserInControl(bool inControl) {
  // Repeating the current value must not lift fingers or keys that are in use.
  if (inControl_ == inControl) return;
  inControl_ = inControl;
  fingers_.LiftAll();
  walker_.ReleaseAll();
  ReleaseMotionKeys();
  looking_ = false;
}

void WindowInput::PassMotionKey(controls::Control control, bool press) {
  const std::optional<engine::KeyCode> key = controls::EngineKeyFor(control);
  // Skips a press of a key already down and a release of one not down: count is 1 or 0, and so is
  // press. The app thus gets matched downs and ups.
  if (!key || heldAppKeys_.count(*key) == static_cast<size_t>(press)) return;
  if (press) {
    heldAppKeys_.insert(*key);
    runtime_.input().InjectKeyDown(*key);
  } else {
    heldAppKeys_.erase(*key);
    runtime_.input().InjectKeyUp(*key);
  }
}

void WindowInput::ReleaseMotionKeys() {
  for (const engine::KeyCode key : heldAppKeys_) runtime_.input().InjectKeyUp(key);
  heldAppKeys_.clear();
}

engine::Vector2 WindowInput::PhonePixel(double x, double y, bool& onScreen) const {
  engine::Vector2 pixel;
  // With no toPhone action every point counts as off the screen.
  onScreen = actions_.toPhone && actions_.toPhone(x, y, pixel);
  return pixel;
}

void WindowInput::OnKey(int key, int action, int mods) {
  const bool press = action == GLFW_PRESS;
  if (key == GLFW_KEY_F12) {
    if (press && actions_.screenshot) actions_.screenshot();
    return;
  }
  if (!inControl_) return;
  const bool typing = controls::FocusedField(runtime_) != nullptr;
  // Editing keys come before the repeat filter below, so a held Backspace or Ctrl+V keeps acting.
  // Releases skip this block and reach the motion handling.
  if (typing && action != GLFW_RELEASE) {
    if (key == GLFW_KEY_BACKSPACE) {
      controls::BackspaceInFocusedField(runtime_);
      return;
    }
    if (key == GLFW_KEY_V && (mods & GLFW_MOD_CONTROL)) {
      // GLFW gives null when the clipboard holds no text; the key is used up either way.
      if (const char* clip = glfwGetClipboardString(window_)) controls::TypeIntoFocusedField(runtime_, clip);
      return;
    }
    // Only the first press counts, so holding Enter submits once. A repeat falls through and is
    // dropped below.
    if (press && (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER)) {
      runtime_.input().InjectKeyPress(engine::KeyCode::Return);
      return;
    }
  }
  if (action == GLFW_REPEAT) return;
  const std::optional<Control> control = controls::ControlForKey(KeyNameOf(key));
  if (!control) return;
  // Letters type into a focused field; a letter held from before still lets go.
  const bool letter = key >= GLFW_KEY_A && key <= GLFW_KEY_Z;
  if (typing && letter && press) return;
  if (controls::IsMotion(*control)) {
    const bool wasMoving = walker_.moving();
    walker_.SetHeld(*control, press);
    PassMotionKey(*control, press);
    // Reports only the change from moving to still. If a look drag is still on, the middle
    // button's release reports instead.
    if (wasMoving && !walker_.moving() && !looking_ && actions_.stoppedMoving) actions_.stoppedMoving();
    return;
  }
  // The back key needs both edges, press and release; pausing acts on the press alone.
  if (*control == Control::BackKey && actions_.backKey) actions_.backKey(press);
  if (*control == Control::PauseApp && press && actions_.togglePause) actions_.togglePause();
}

void WindowInput::OnChar(unsigned codePoint) {
  if (!inControl_) return;
  controls::TypeIntoFocusedField(runtime_, controls::Utf8Of(codePoint));
}

void WindowInput::OnMouseButton(int button, int action) {
  if (!inControl_) return;
  const double x = cursorX_, y = cursorY_;
  bool onScreen = false;
  const engine::Vector2 pixel = PhonePixel(x, y, onScreen);
  const bool press = action == GLFW_PRESS;
  switch (button) {
    case GLFW_MOUSE_BUTTON_LEFT:
      if (press && onScreen) fingers_.LeftDown(pixel);
      // A release counts wherever the pointer is, or a finger dragged off the screen would stay
      // down.
      if (!press) fingers_.LeftUp();
      break;
    case GLFW_MOUSE_BUTTON_RIGHT:
      if (press && onScreen) fingers_.RightDown(pixel);
      if (!press) fingers_.RightUp();
      break;
    case GLFW_MOUSE_BUTTON_MIDDLE:
      looking_ = press;
      // The drag is measured from the press, so the first Look leaves out earlier movement.
      lookX_ = x, lookY_ = y;
      if (!press && !walker_.moving() && actions_.stoppedMoving) actions_.stoppedMoving();
      break;
    default: break;
  }
}

void WindowInput::OnCursor(double x, double y) {
  // Kept up to date even without control, so the first click after control returns lands in the
  // right place.
  cursorX_ = x, cursorY_ = y;
  if (!inControl_) return;
  if (looking_) {
    // Look takes steps, not totals: a drag from x 100 to 108 to 113 gives 8, then 5.
    walker_.Look(static_cast<float>(x - lookX_), static_cast<float>(y - lookY_));
    lookX_ = x, lookY_ = y;
  }
  bool onScreen = false;
  fingers_.MoveTo(PhonePixel(x, y, onScreen));  // a finger dragged off the screen stays at its edge
}

void WindowInput::OnScroll(double dy) {
  if (!inControl_) return;
  bool onScreen = false;
  const engine::Vector2 pixel = PhonePixel(cursorX_, cursorY_, onScreen);
  if (onScreen) fingers_.Wheel(pixel, static_cast<float>(dy), glfwGetTime());
}

void WindowInput::OnFocus(bool focused) {
  if (focused) return;
  // Keys and buttons released in another window never reach this one.
  fingers_.LiftAll();
  walker_.ReleaseAll();
  ReleaseMotionKeys();
  looking_ = false;
  // Sent on every loss of focus, so the action can get a release with no press before it.
  if (actions_.backKey) actions_.backKey(false);
}

}  // namespace window
