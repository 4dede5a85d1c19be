/*
 * Scrolls by changing the content's anchored position. Drags and ScrollBy go through MoveContent,
 * which moves the enabled axes and then clamps; the position setters go through SetNormalized,
 * which turns a 0..1 position into a shift. Both measure screen rectangles, so shifts are divided
 * by the parent's scale before they are applied.
 */
#include "ui/ScrollRect.h"

#include "engine/GameObject.h"
#include "ui/RectMask2D.h"
#include "ui/RectTransform.h"

namespace ui {
namespace {
float Axis(engine::Vector2 v, int a) { return a == 0 ? v.x : v.y; }
float& AxisRef(engine::Vector2& v, int a) { return a == 0 ? v.x : v.y; }
constexpr float kFit = 0.001f;  // pixels of hidden content below which an axis does not scroll
}  // namespace

RectTransform* ScrollRect::view() const { return viewport ? viewport : GetComponent<RectTransform>(); }

void ScrollRect::EnsureMask() {
  RectTransform* v = view();
  if (v && !v->GetComponent<RectMask2D>()) v->gameObject()->AddComponent<RectMask2D>();
}

void ScrollRect::Awake() { EnsureMask(); }
// Covers a viewport assigned after Awake; a mask already there is not added twice.
void ScrollRect::Start() { EnsureMask(); }

float ScrollRect::Normalized(int axis) const {
  RectTransform* v = view();
  if (!content || !v) return axis == 0 ? 0.0f : 1.0f;
  Rect c = content->screenRect(), r = v->screenRect();
  float hidden = Axis(c.size(), axis) - Axis(r.size(), axis);
  if (hidden < kFit) return axis == 0 ? 0.0f : 1.0f;
  // Content 1000 high in a 400 high viewport hides 600; with its bottom edge 150 below the
  // viewport's, the result is 0.25. The value is left unclamped because MoveContent detects
  // overshoot by it.
  return (Axis(r.min(), axis) - Axis(c.min(), axis)) / hidden;
}

void ScrollRect::SetNormalized(int axis, float value, bool notify) {
  RectTransform* v = view();
  if (!content || !v) return;
  value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
  Rect c = content->screenRect(), r = v->screenRect();
  float hidden = Axis(c.size(), axis) - Axis(r.size(), axis);
  if (hidden < kFit) return;
  // Continuing that example, a value of 1 wants the bottom edge 600 below, so the move is -450
  // pixels, or -225 units under a parent scale of 2.
  float move = (Axis(r.min(), axis) - value * hidden) - Axis(c.min(), axis);
  // Screen pixels to the content's local units.
  engine::Transform* parent = content->transform()->parent();
  float scale = parent ? parent->lossyScale()[axis] : 1.0f;
  if (scale != 0.0f) move /= scale;
  engine::Vector2 pos = content->anchoredPosition();
  AxisRef(pos, axis) += move;
  content->SetAnchoredPosition(pos);
  if (notify) onValueChanged.Invoke(normalizedPosition());
}

float ScrollRect::horizontalNormalizedPosition() const { return Normalized(0); }
float ScrollRect::verticalNormalizedPosition() const { return Normalized(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value, true); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(1, value, true); }

void ScrollRect::SetNormalizedPosition(engine::Vector2 value) {
  SetNormalized(0, value.x, false);
  SetNormalized(1, value.y, false);
  // Both axes move silently first, so listeners get one call with the final position, even if
  // nothing moved.
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::MoveContent(engine::Vector2 anchored) {
  if (!content) return;
  // Kept both to restore axes that do not scroll and to detect a net change at the end.
  engine::Vector2 before = content->anchoredPosition();
  engine::Vector2 target = before;
  if (horizontal) target.x = anchored.x;
  if (vertical) target.y = anchored.y;
  content->SetAnchoredPosition(target);
  // Clamp: back inside the viewport; an axis with nothing hidden stays put.
  for (int axis = 0; axis < 2; ++axis) {
    RectTransform* v = view();
    if (!v) break;
    Rect c = content->screenRect(), r = v->screenRect();
    float hidden = Axis(c.size(), axis) - Axis(r.size(), axis);
    if (hidden < kFit) {
      engine::Vector2 pos = content->anchoredPosition();
      AxisRef(pos, axis) = Axis(before, axis);
      content->SetAnchoredPosition(pos);
      continue;
    }
    // The move above may have gone past an edge; a position outside 0..1 is pulled back to the
    // nearer end without an event.
    float n = Normalized(axis);
    if (n < 0.0f) SetNormalized(axis, 0.0f, false);
    if (n > 1.0f) SetNormalized(axis, 1.0f, false);
  }
  // Compared after clamping, so a move that was wholly undone raises no event.
  if (content->anchoredPosition() != before) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::ScrollBy(engine::Vector2 delta) {
  if (!content) return;
  MoveContent(content->anchoredPosition() + delta);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  if (!content) return;
  dragging_ = true;
  dragStartPointer_ = e.pressPosition;  // the content sticks to the finger from the touch down
  dragStartContent_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!dragging_ || !content) return;
  // Screen pixels to the content's local units (a scaled canvas), so the
  // content keeps to the finger.
  engine::Vector2 moved = e.position - dragStartPointer_;
  if (engine::Transform* parent = content->transform()->parent()) {
    const engine::Vector3 scale = parent->lossyScale();
    if (scale.x != 0.0f) moved.x /= scale.x;
    if (scale.y != 0.0f) moved.y /= scale.y;
  }
  // Counts from the start of the drag, not from the last frame, so distance dragged beyond an edge
  // must be dragged back before the content moves again.
  MoveContent(dragStartContent_ + moved);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

}  // namespace ui
