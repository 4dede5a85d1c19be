#pragma once
// A pressable control: onClick runs when a finger goes down and up on the
// button (or on something under it that does not take clicks itself) with
// no drag in between, and the button is interactable.

#include "engine/Event.h"
#include "ui/Selectable.h"

namespace ui {

class Button : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  engine::Event<> onClick;

  // A finger is down on the button (for a pressed look).
  bool isPressed() const { return pressed_; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  bool pressed_ = false;
};

}  // namespace ui
