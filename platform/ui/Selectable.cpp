/*
 * Works out on each query whether the control may react, and tracks selection from the select and
 * deselect events. Disabling clears the selection without waiting for a deselect event.
 */
#include "ui/Selectable.h"

#include "engine/GameObject.h"
#include "ui/CanvasGroup.h"
#include "ui/RectTransform.h"

namespace ui {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(*gameObject());
}

RectTransform* Selectable::rectTransform() const { return GetComponent<RectTransform>(); }

void Selectable::OnSelect(const BaseEventData&) { selected_ = true; }
void Selectable::OnDeselect(const BaseEventData&) { selected_ = false; }
void Selectable::OnDisable() { selected_ = false; }

}  // namespace ui
