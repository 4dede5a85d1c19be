#pragma once
// What an event handler is told. The objects named here are valid for the
// duration of the call; handlers must not keep them across frames.

#include "engine/Vector2.h"

namespace engine {
class GameObject;
}

namespace ui {

class EventSystem;

struct BaseEventData {
  EventSystem* eventSystem = nullptr;
  engine::GameObject* selectedObject = nullptr;  // the current selection
};

// One finger's state, as the event system tracks it from touch down to up.
struct PointerEventData : BaseEventData {
  int fingerId = 0;
  engine::Vector2 position;       // screen pixels, y up
  engine::Vector2 delta;          // movement since the previous frame
  engine::Vector2 pressPosition;  // where the finger went down
  // Top-most pointer target under the finger this frame (or null).
  engine::GameObject* pointerCurrentRaycast = nullptr;
  // Top-most target the finger is over, for enter/exit.
  engine::GameObject* pointerEnter = nullptr;
  // Object that took the down (or, without a down handler, the click handler).
  engine::GameObject* pointerPress = nullptr;
  // Target hit when the finger went down, before bubbling.
  engine::GameObject* rawPointerPress = nullptr;
  // Object that receives the drag events of this finger, if any.
  engine::GameObject* pointerDrag = nullptr;
  bool eligibleForClick = false;  // no drag took the press away yet
  bool dragging = false;
};

}  // namespace ui
