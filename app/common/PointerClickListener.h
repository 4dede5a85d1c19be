#pragma once
// Click, press and release callbacks for any UI object, attached at run
// time: PointerClickListener::Get(go) returns the object's listener (adding
// one the first time), and callers add their handlers to its events. Each
// handler receives the listener's own object. The object needs a pointer
// target (a Graphic with raycastTarget, or one below it whose events bubble
// up) for the event system to reach the listener.
//
// A drag that takes the finger (a scroll view under the object) ends the
// press: onClickUp runs then, onClick does not.

#include "engine/Component.h"
#include "engine/Event.h"
#include "ui/EventHandlers.h"

namespace engine {
class GameObject;
}

class PointerClickListener : public engine::Component,
                             public ui::IPointerClickHandler,
                             public ui::IPointerDownHandler,
                             public ui::IPointerUpHandler {
 public:
  engine::Event<engine::GameObject*> onClick;
  engine::Event<engine::GameObject*> onClickUp;
  engine::Event<engine::GameObject*> onClickDown;

  // The listener on go, added when it has none. Precondition: go is not null.
  static PointerClickListener* Get(engine::GameObject* go);

  void OnPointerClick(const ui::PointerEventData& e) override;
  void OnPointerDown(const ui::PointerEventData& e) override;
  void OnPointerUp(const ui::PointerEventData& e) override;
};
