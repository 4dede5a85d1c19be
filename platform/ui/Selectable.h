#pragma once
// Base of the controls a finger operates (Button, InputField). A selectable
// is a pointer target on its own, without a graphic. It reacts only while
// interactable: its own flag, enabled, and no CanvasGroup above turning
// interaction off.

#include "engine/Component.h"
#include "ui/EventHandlers.h"

namespace ui {

class RectTransform;

class Selectable : public engine::Component, public ISelectHandler, public IDeselectHandler {
 public:
  bool interactable = true;

  bool IsInteractable() const;
  bool isSelected() const { return selected_; }
  RectTransform* rectTransform() const;

  void OnSelect(const BaseEventData& e) override;
  void OnDeselect(const BaseEventData& e) override;
  void OnDisable() override;

 private:
  bool selected_ = false;
};

}  // namespace ui
