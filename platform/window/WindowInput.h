#pragma once
// The window's keyboard and mouse, turned into the simulated phone's hands:
// GLFW callbacks feed the fingers (controls::FingerMouse), the walking phone
// (controls::PhoneWalker), the focused input field, and the one-shot keys
// (back, pause, screenshot) through Actions.
//
// A motion key also reaches the app as its engine key (W, S, A, D, arrows),
// for the part of the app that walks by the same keys (the 3D view's
// walk-through); while the app claims them the phone stays where it is
// (SimWindow). While an input field is focused, letter keys type into it
// instead of moving the phone; arrows, Esc and F12 keep their meaning. While a scenario
// plays (`SetUserInControl(false)`) only F12 and closing the window count.

#include <functional>
#include <set>

#include "controls/FingerMouse.h"
#include "controls/PhoneWalker.h"
#include "engine/Vector2.h"

struct GLFWwindow;

namespace engine {
class Runtime;
}

namespace window {

class WindowInput {
 public:
  struct Actions {
    std::function<void(bool down)> backKey;
    std::function<void()> togglePause;
    std::function<void()> screenshot;
    std::function<void()> stoppedMoving;  // the last motion key or the look drag ended
    // Window cursor (pixels from the top left) to phone screen pixels; false
    // when the point is not on the phone screen.
    std::function<bool(double x, double y, engine::Vector2& phonePixel)> toPhone;
  };

  // Installs the callbacks on the window; the window, runtime, fingers and
  // walker must outlive this.
  WindowInput(GLFWwindow* window, engine::Runtime& runtime, controls::FingerMouse& fingers,
              controls::PhoneWalker& walker, Actions actions);
  ~WindowInput();

  void SetUserInControl(bool inControl);
  bool userInControl() const { return inControl_; }

 private:
  static WindowInput& Of(GLFWwindow* window);
  void OnKey(int key, int action, int mods);
  void OnChar(unsigned codePoint);
  void OnMouseButton(int button, int action);
  void OnCursor(double x, double y);
  void OnScroll(double dy);
  void OnFocus(bool focused);
  engine::Vector2 PhonePixel(double x, double y, bool& onScreen) const;
  void PassMotionKey(controls::Control control, bool press);
  void ReleaseMotionKeys();

  GLFWwindow* window_;
  engine::Runtime& runtime_;
  controls::FingerMouse& fingers_;
  controls::PhoneWalker& walker_;
  Actions actions_;
  bool inControl_ = true;
  bool looking_ = false;
  double lookX_ = 0.0, lookY_ = 0.0;
  // Where the pointer was at the last motion event: a button or wheel event
  // acts there, in the order the events came, not where the pointer is now.
  double cursorX_ = 0.0, cursorY_ = 0.0;
  std::set<engine::KeyCode> heldAppKeys_;  // motion keys the app was told are down
};

}  // namespace window
