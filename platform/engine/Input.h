#pragma once
// Touch and key input as components read it during a frame, and the
// injection API that tests and the scenario driver use to feed it.
//
// Injected events are applied at the start of the next frame, at most one
// phase change per finger per frame: a touch injected down and up before a
// frame is Began in that frame and Ended in the next (a tap). A touch that
// has Ended or been Canceled is gone the frame after.

#include <deque>
#include <set>
#include <vector>

#include "Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// Physical keys; the letters and arrows are the desktop simulator's walking
// keys (a phone has none).
enum class KeyCode { Escape, Return, Space, Backspace, Menu, W, A, S, D, UpArrow, DownArrow, LeftArrow, RightArrow };

class Input {
 public:
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Precondition: 0 <= index < touchCount().
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }
  bool GetKey(KeyCode key) const { return held_.count(key) != 0; }
  bool GetKeyDown(KeyCode key) const { return down_.count(key) != 0; }
  bool GetKeyUp(KeyCode key) const { return up_.count(key) != 0; }

  void InjectTouchDown(int fingerId, Vector2 position);
  void InjectTouchMove(int fingerId, Vector2 position);
  void InjectTouchUp(int fingerId);
  void InjectTouchCancel(int fingerId);
  void InjectKeyDown(KeyCode key);
  void InjectKeyUp(KeyCode key);
  // Injects a key press: down in the next frame, up in the one after.
  void InjectKeyPress(KeyCode key);

  // Applies queued events; called by the runtime at the start of a frame.
  void BeginFrame();

  // A component that walks by the walking keys itself (the 3D view's
  // walk-through) claims them in each frame it does; a front end that
  // otherwise walks the simulated phone with the same keys then leaves the
  // phone where it is. The claim lasts until the next frame begins.
  void ClaimWalkingKeys() { walkingKeysClaimed_ = true; }
  bool walkingKeysClaimed() const { return walkingKeysClaimed_; }

 private:
  enum class EventKind { Down, Move, Up, Cancel, KeyDown, KeyUp };
  struct Event {
    EventKind kind;
    int fingerId;
    Vector2 position;
    KeyCode key;
  };
  Touch* FindTouch(int fingerId);

  std::vector<Touch> touches_;
  std::deque<Event> queue_;
  std::set<KeyCode> held_, down_, up_;
  bool walkingKeysClaimed_ = false;
};

}  // namespace engine
