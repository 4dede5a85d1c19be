/*
 * Get attaches or finds the listener, and each pointer handler then passes its object to that
 * event's subscribers, if there are any.
 */
#include "common/PointerClickListener.h"

#include <cassert>

#include "engine/GameObject.h"

PointerClickListener* PointerClickListener::Get(engine::GameObject* go) {
  // The check exists only in builds without NDEBUG, so a non-null go is the caller's duty.
  assert(go && "PointerClickListener::Get needs an object");
  if (auto* listener = go->GetComponent<PointerClickListener>()) return listener;
  return go->AddComponent<PointerClickListener>();
}

void PointerClickListener::OnPointerClick(const ui::PointerEventData&) {
  if (onClick.Count() > 0) onClick.Invoke(gameObject());
}

void PointerClickListener::OnPointerDown(const ui::PointerEventData&) {
  if (onClickDown.Count() > 0) onClickDown.Invoke(gameObject());
}

void PointerClickListener::OnPointerUp(const ui::PointerEventData&) {
  if (onClickUp.Count() > 0) onClickUp.Invoke(gameObject());
}
