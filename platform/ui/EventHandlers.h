#pragma once
// Interfaces a component implements to receive UI events. A component gets
// an event when it is active and enabled; pointer down, up, click and the
// drag events bubble: they go to the nearest object, from the target up
// through its ancestors, that has a component implementing the interface,
// and to every such component on that object. Enter and exit go to each
// object entered or left (the target and its ancestors that were not
// already under the finger). Select, deselect and update-selected go to the
// selected object only.
//
//   class Listener : public engine::Component, public ui::IPointerClickHandler {
//     void OnPointerClick(const ui::PointerEventData& e) override { ... }
//   };

#include "ui/PointerEventData.h"

namespace ui {

class IEventHandler {
 public:
  virtual ~IEventHandler() = default;
};

class IPointerDownHandler : public virtual IEventHandler {
 public:
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventHandler {
 public:
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// Down and up on the same object, with no drag in between.
class IPointerClickHandler : public virtual IEventHandler {
 public:
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IPointerEnterHandler : public virtual IEventHandler {
 public:
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventHandler {
 public:
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventHandler {
 public:
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventHandler {
 public:
  virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventHandler {
 public:
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};
class ISelectHandler : public virtual IEventHandler {
 public:
  virtual void OnSelect(const BaseEventData& e) = 0;
};
class IDeselectHandler : public virtual IEventHandler {
 public:
  virtual void OnDeselect(const BaseEventData& e) = 0;
};
// Every frame while the object is selected.
class IUpdateSelectedHandler : public virtual IEventHandler {
 public:
  virtual void OnUpdateSelected(const BaseEventData& e) = 0;
};

}  // namespace ui
