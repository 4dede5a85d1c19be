/*
 * Turns anchors, pivot, anchored position and size delta into the engine Transform's local
 * position, and reads that position back when something else has moved it. Setters sync first,
 * then change their fields, then call WriteTransform. The resulting size is not stored: rect()
 * works it out from the parent's rectangle on every call, recursing up to a screen root or the
 * bare screen. Even const reads such as anchoredPosition() and screenRect() may therefore write
 * the Transform.
 */
#include "ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Runtime.h"
#include "ui/Canvas.h"

namespace ui {
namespace {
using engine::Vector2;
using engine::Vector3;

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

RectTransform* RectTransform::parentRect() const {
  engine::Transform* p = transform()->parent();
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::isScreenRoot() const { return !parentRect() && GetComponent<Canvas>() != nullptr; }

Rect RectTransform::parentRectangle() const {
  if (RectTransform* p = parentRect()) return p->rect();
  const engine::ScreenState& screen = gameObject()->runtime().screen();
  return {0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

Rect RectTransform::rect() const {
  Rect parent = parentRectangle();
  if (isScreenRoot()) {
    // The screen in the UI's reference pixels (Canvas::ScaleFactor).
    const float scale = Canvas::ScaleFactor(gameObject()->runtime().screen());
    // With a scale of 2, a screen 1080 pixels wide becomes 540 units here; WriteTransform sets the
    // local scale to 2, so the root covers 1080 pixels again.
    const float w = parent.width / scale, h = parent.height / scale;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
  }
  // A parent 400 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20 give 400 * 0.5 + 20 = 220;
  // with pivot 0.5 the left edge is then at -110.
  float w = parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  float h = parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vector2 RectTransform::anchorReference() const {
  Rect parent = parentRectangle();
  // A root's reference is its pivot point in unscaled screen pixels, since its position lies
  // outside its own scale.
  if (isScreenRoot()) return {parent.x + parent.width * pivot_.x, parent.y + parent.height * pivot_.y};
  // The reference point lies between the anchors in proportion to the pivot: anchors 0.2 and 0.6
  // with pivot 0.5 give 0.4, which in a parent spanning -200 to 200 is x = -40.
  float fx = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  float fy = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  return {parent.x + parent.width * fx, parent.y + parent.height * fy};
}

void RectTransform::WriteTransform() const {
  Vector2 ref = anchorReference();
  Vector2 at = isScreenRoot() ? ref : ref + anchoredPosition_;
  Vector3 local = transform()->localPosition();
  local.x = at.x;
  local.y = at.y;
  transform()->SetLocalPosition(local);
  // SyncSelf compares against this copy to tell an outside move from a position written here.
  writtenLocal_ = local;
  written_ = true;
  if (isScreenRoot()) {
    const float scale = Canvas::ScaleFactor(gameObject()->runtime().screen());
    const Vector3 wanted{scale, scale, 1.0f};
    if (transform()->localScale() != wanted) transform()->SetLocalScale(wanted);
  }
}

void RectTransform::SyncSelf() const {
  Vector3 local = transform()->localPosition();
  // Before the first write the object's old x and y are ignored and overwritten. After a parent
  // resize the local position still matches the copy, so anchoredPosition_ is kept and only the
  // reference moves. A Transform moved to x = 30 with the reference at -40 yields an anchored x of
  // 70. Moves of a screen root are discarded.
  if (written_ && (local.x != writtenLocal_.x || local.y != writtenLocal_.y) && !isScreenRoot()) {
    Vector2 ref = anchorReference();
    anchoredPosition_ = {local.x - ref.x, local.y - ref.y};
  }
  WriteTransform();
}

void RectTransform::SyncLayout() const {
  std::vector<const RectTransform*> chain{this};
  while (const RectTransform* p = chain.back()->parentRect()) chain.push_back(p);
  // The chain runs from this element outwards, so the reverse walk syncs ancestors first; it ends
  // at the first parent without a RectTransform.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncSelf();
}

void RectTransform::SyncLayout(const engine::Transform* t) {
  if (!t) return;
  if (const RectTransform* rt = t->gameObject()->GetComponent<RectTransform>()) rt->SyncLayout();
}

RectTransform* RectTransform::Of(engine::GameObject* object) {
  if (RectTransform* rt = object->GetComponent<RectTransform>()) return rt;
  return object->AddComponent<RectTransform>();
}

void RectTransform::SetAnchorMin(Vector2 v) {
  // A pending Transform move must be adopted under the old anchors; measured against the new
  // reference it would give a different anchored position. The other setters sync first for the
  // same reason.
  SyncSelf();
  anchorMin_ = v;
  WriteTransform();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  SyncSelf();
  anchorMax_ = v;
  WriteTransform();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  SyncSelf();
  anchorMin_ = min;
  anchorMax_ = max;
  WriteTransform();
}

void RectTransform::SetPivot(Vector2 v) {
  SyncSelf();
  // The anchored position and size delta stay as they are, so the rectangle shifts: a 100 wide
  // element with coinciding anchors going from pivot 0.5 to 0 spans 0 to 100 instead of -50 to 50
  // around the same point.
  pivot_ = v;
  WriteTransform();
}

Vector2 RectTransform::anchoredPosition() const {
  SyncSelf();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  SyncSelf();
  anchoredPosition_ = v;
  WriteTransform();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  SyncSelf();
  sizeDelta_ = v;
  WriteTransform();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Mul(sizeDelta_, Vector2{1.0f - pivot_.x, 1.0f - pivot_.y});
}

void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 keep = offsetMax();  // syncs
  // With offsetMax at 50, pivot 0.5 and v = -30, the size delta becomes 80 and the anchored
  // position -30 + 40 = 10, which leaves offsetMax at 10 + 40 = 50.
  sizeDelta_ = keep - v;
  anchoredPosition_ = v + Mul(sizeDelta_, pivot_);
  WriteTransform();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 keep = offsetMin();  // syncs
  sizeDelta_ = v - keep;
  anchoredPosition_ = keep + Mul(sizeDelta_, pivot_);
  WriteTransform();
}

void RectTransform::Stretch() {
  SyncSelf();
  anchorMin_ = {0.0f, 0.0f};
  anchorMax_ = {1.0f, 1.0f};
  anchoredPosition_ = {0.0f, 0.0f};
  sizeDelta_ = {0.0f, 0.0f};
  WriteTransform();
}

void RectTransform::SetSize(Vector2 size) {
  SyncSelf();
  Rect parent = parentRectangle();
  // This inverts rect(): a size of 300 stretched over a 400 wide parent stores -100.
  sizeDelta_ = size - Mul(parent.size(), anchorMax_ - anchorMin_);
  WriteTransform();
}

Rect RectTransform::screenRect() const {
  SyncLayout();
  Rect r = rect();
  engine::Matrix4x4 m = transform()->localToWorldMatrix();
  const Vector3 corners[] = {{r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0},
                             {r.xMax(), r.yMax(), 0}};
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (size_t i = 0; i < 4; ++i) {
    Vector3 p = m.MultiplyPoint3x4(corners[i]);
    // The first corner seeds the bounds; starting from zero would stretch the box to the screen
    // origin.
    if (i == 0) {
      x0 = x1 = p.x;
      y0 = y1 = p.y;
    } else {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
  }
  return Rect::MinMax(x0, y0, x1, y1);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const { return screenRect().Contains(screenPoint); }

engine::GameObject* CreateUIObject(std::string name, engine::Transform* parent) {
  // A child joins its parent's runtime; only a root object relies on the current one.
  engine::Runtime& rt = parent ? parent->gameObject()->runtime() : engine::Runtime::Current();
  engine::GameObject* object = rt.CreateObject(std::move(name), parent);
  object->SetLayer(engine::LayerMask::UI);
  object->AddComponent<RectTransform>();
  return object;
}

}  // namespace ui
