/*
 * Tracks the press and runs onClick; interactability is checked again at the click, as it may
 * change after the press.
 */
#include "ui/Button.h"

namespace ui {

void Button::OnPointerDown(const PointerEventData&) { pressed_ = IsInteractable(); }
void Button::OnPointerUp(const PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnDisable() {
  pressed_ = false;
  Selectable::OnDisable();
}

}  // namespace ui
