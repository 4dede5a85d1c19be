/*
 * Keeps a zoom factor and an image-space centre between frames and turns them into the part of the
 * image shown. Update() decides whether the touches belong to this view, then drags or pinches.
 * Both paths end in Apply(), which clamps the centre as well as writing the rectangle.
 */
#include "layout/PlanZoom.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "layout/PlanEditView.h"
#include "ui/RawImage.h"
#include "ui/RectTransform.h"

using engine::Vector2;

void PlanZoom::OnEnable() {
  lastSpread_ = 0.0f;
  fingersOurs_ = false;
}

void PlanZoom::Update() {
  if (!image) return;
  const auto* view = GetComponent<ui::RectTransform>();
  if (!view) return;
  const engine::Input& input = runtime().input();
  const int count = input.touchCount();
  if (count == 0) {
    fingersOurs_ = false;
    lastSpread_ = 0.0f;
    return;
  }
  const ui::Rect r = view->screenRect();
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  // Only a touch's first frame decides, so a drag that slides out of the view goes on.
  for (int i = 0; i < count; ++i)
    if (input.GetTouch(i).phase == engine::TouchPhase::Began) fingersOurs_ = r.Contains(input.GetTouch(i).position);
  if (!fingersOurs_) return;

  if (count != 2) {
    // Forgetting the spread makes the next two-finger frame only record its start, so the plan
    // does not jump.
    lastSpread_ = 0.0f;
    const engine::Touch& finger = input.GetTouch(0);
    if (count == 1 && finger.phase == engine::TouchPhase::Moved && !(editor && editor->editing()))
      Pan(finger.deltaPosition, r);
    return;
  }
  const engine::Touch& a = input.GetTouch(0);
  const engine::Touch& b = input.GetTouch(1);
  const float spread = Vector2::Distance(a.position, b.position);
  const Vector2 mid{(a.position.x + b.position.x) / 2.0f, (a.position.y + b.position.y) / 2.0f};
  if (lastSpread_ > 0.0f && spread > 0.0f) {
    // The image point that was under the fingers' midpoint goes where the midpoint is now.
    const Vector2 c = r.center();
    const Vector2 under{centre_.x + (lastMid_.x - c.x) / (r.width * zoom_),
                        centre_.y + (lastMid_.y - c.y) / (r.height * zoom_)};
    zoom_ = std::clamp(zoom_ * spread / lastSpread_, 1.0f, kMaxZoom);
    // In a view 400 pixels wide, with the midpoint resting 100 right of centre, zoom 1 to 2 gives
    // under.x 0.75 and centre_.x 0.75 - 100 / 800 = 0.625.
    centre_ = {under.x - (mid.x - c.x) / (r.width * zoom_), under.y - (mid.y - c.y) / (r.height * zoom_)};
    Apply();
  }
  lastSpread_ = spread;
  lastMid_ = mid;
}

void PlanZoom::Pan(Vector2 moved, const ui::Rect& view) {
  centre_ = {centre_.x - moved.x / (view.width * zoom_), centre_.y - moved.y / (view.height * zoom_)};
  Apply();
}

void PlanZoom::Apply() {
  // At zoom 2 half is 0.25, so the centre stays within 0.25..0.75; at zoom 1 it can only be 0.5.
  const float half = 0.5f / zoom_;
  centre_.x = std::clamp(centre_.x, half, 1.0f - half);
  centre_.y = std::clamp(centre_.y, half, 1.0f - half);
  image->uvRect = {centre_.x - half, centre_.y - half, 2.0f * half, 2.0f * half};
}
