/*
 * The event handlers all drop the event data and pass their own callback list to Raise, which
 * hands subscribers this object.
 */
#include "common/EventTriggerListener.h"

#include <cassert>

#include "engine/GameObject.h"

EventTriggerListener* EventTriggerListener::Get(engine::GameObject* go) {
  // The assert vanishes when NDEBUG is defined, so callers must make sure go is not null.
  assert(go && "EventTriggerListener::Get needs an object");
  // Repeated calls return the same listener, so handlers from several callers gather on one set of
  // events.
  if (auto* listener = go->GetComponent<EventTriggerListener>()) return listener;
  return go->AddComponent<EventTriggerListener>();
}

void EventTriggerListener::Raise(VoidDelegate& callback) {
  if (callback.Count() > 0) callback.Invoke(gameObject());
}

void EventTriggerListener::OnPointerClick(const ui::PointerEventData&) { Raise(onClick); }
void EventTriggerListener::OnPointerDown(const ui::PointerEventData&) { Raise(onDown); }
void EventTriggerListener::OnPointerEnter(const ui::PointerEventData&) { Raise(onEnter); }
void EventTriggerListener::OnPointerExit(const ui::PointerEventData&) { Raise(onExit); }
void EventTriggerListener::OnPointerUp(const ui::PointerEventData&) { Raise(onUp); }
void EventTriggerListener::OnSelect(const ui::BaseEventData&) { Raise(onSelect); }
void EventTriggerListener::OnUpdateSelected(const ui::BaseEventData&) { Raise(onUpdateSelect); }
