#pragma once
// A scroll view: a viewport (the ScrollRect's own rectangle unless one is
// set) showing part of a larger content rectangle, moved by dragging a
// finger across it (once the finger has moved the event system's drag
// threshold, the content follows it from where it went down) (the drag bubbles up from the buttons inside, which then
// do not click) or by code. The content never leaves the viewport's edges
// (clamped, no elastic overshoot, no inertia). The viewport gets a
// RectMask2D, so content scrolled out of view neither shows nor takes taps.
//
// Scroll position: 0..1 per axis; horizontal 0 shows the content's left
// edge, 1 its right edge; vertical 1 shows the top edge, 0 the bottom edge.
// An axis whose content fits in the viewport does not scroll and reads 0
// (horizontal) or 1 (vertical).
//
// content and viewport are scene-set references into the ScrollRect's own
// subtree (typically ScrollRect > Viewport > Content).

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Vector2.h"
#include "ui/EventHandlers.h"

namespace ui {

class RectTransform;

class ScrollRect : public engine::Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;
  bool horizontal = true;
  bool vertical = true;
  // After every scroll, with the new (horizontal, vertical) position.
  engine::Event<engine::Vector2> onValueChanged;

  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  engine::Vector2 normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
  }
  void SetNormalizedPosition(engine::Vector2 v);
  // Moves the content by a screen distance on the enabled axes, clamped.
  void ScrollBy(engine::Vector2 delta);
  bool isDragging() const { return dragging_; }

  void Awake() override;
  void Start() override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

 private:
  RectTransform* view() const;
  float Normalized(int axis) const;
  void SetNormalized(int axis, float value, bool notify);
  void MoveContent(engine::Vector2 anchored);  // clamps, notifies on change
  void EnsureMask();

  bool dragging_ = false;
  engine::Vector2 dragStartPointer_;
  engine::Vector2 dragStartContent_;
};

}  // namespace ui
