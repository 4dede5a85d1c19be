#pragma once
// Seven pointer and selection callbacks for any UI object, attached at run
// time like PointerClickListener: EventTriggerListener::Get(go), then add
// handlers to the events. Each handler receives the listener's own object;
// an event without subscribers does nothing.
//
// Pointer click, down, enter, exit and up come from the event system's
// dispatch; select and update-selected reach the listener while its object
// is the selected one (a finger going down on it selects it).

#include "engine/Component.h"
#include "engine/Event.h"
#include "ui/EventHandlers.h"

namespace engine {
class GameObject;
}

class EventTriggerListener : public engine::Component,
                             public ui::IPointerClickHandler,
                             public ui::IPointerDownHandler,
                             public ui::IPointerEnterHandler,
                             public ui::IPointerExitHandler,
                             public ui::IPointerUpHandler,
                             public ui::ISelectHandler,
                             public ui::IUpdateSelectedHandler {
 public:
  using VoidDelegate = engine::Event<engine::GameObject*>;

  VoidDelegate onClick;
  VoidDelegate onDown;
  VoidDelegate onEnter;
  VoidDelegate onExit;
  VoidDelegate onUp;
  VoidDelegate onSelect;
  VoidDelegate onUpdateSelect;

  // The listener on go, added when it has none. Precondition: go is not null.
  static EventTriggerListener* Get(engine::GameObject* go);

  void OnPointerClick(const ui::PointerEventData& e) override;
  void OnPointerDown(const ui::PointerEventData& e) override;
  void OnPointerEnter(const ui::PointerEventData& e) override;
  void OnPointerExit(const ui::PointerEventData& e) override;
  void OnPointerUp(const ui::PointerEventData& e) override;
  void OnSelect(const ui::BaseEventData& e) override;
  void OnUpdateSelected(const ui::BaseEventData& e) override;

 private:
  void Raise(VoidDelegate& callback);
};
