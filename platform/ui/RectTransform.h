#pragma once
// Layout of a UI element inside its parent's rectangle.
//
// Units are screen pixels, y up. An element's rectangle is placed by:
//  - anchorMin / anchorMax: corners of the anchor box, as fractions of the
//    parent rectangle ((0,0) lower left, (1,1) upper right);
//  - offsetMin: lower-left edge of the element relative to anchorMin's
//    point, offsetMax: upper-right edge relative to anchorMax's point;
//  - pivot: the point (fractions of the element itself) that the object's
//    Transform sits on, and that scaling and rotation turn around.
// anchoredPosition (pivot relative to the pivot-weighted anchor point) and
// sizeDelta (size minus the anchor box size) are the same data seen the
// other way; setting either pair changes the other.
//
// The parent rectangle is the parent object's RectTransform, or, when the
// parent has none, the screen. A RectTransform on a Canvas object whose parent
// has none is the screen itself, whatever its anchors say.
//
// The object's engine::Transform carries the result: its local position is
// kept at (anchor point + anchoredPosition) relative to the parent's pivot,
// so under a canvas at the scene root the world position of any element is
// its pivot in screen pixels. Moving the Transform directly (a tween, a
// SetParent) is picked up as a new anchoredPosition on the next read or
// write here; a parent that changes size moves its children on their next
// read. A new RectTransform starts centred at anchoredPosition (0, 0), size
// 100 x 100, and takes over the object's local x and y (z is kept).

#include <string>

#include "engine/Component.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "ui/Rect.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ui {

class RectTransform : public engine::Component {
 public:
  using Vector2 = engine::Vector2;

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);  // keeps offsetMax
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);  // keeps offsetMin
  // Anchors stretched over the whole parent with both offsets zero.
  void Stretch();
  // Gives the element this size with its current anchors (sizeDelta is
  // derived from the parent's size).
  void SetSize(Vector2 size);

  // The element's rectangle in its own space: origin at the pivot.
  Rect rect() const;
  // The element's rectangle on the screen, through every scale and position
  // up the hierarchy (the bounding box, should something be rotated).
  Rect screenRect() const;
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  // True for the screen-sized rectangle of a root canvas.
  bool isScreenRoot() const;

  // Brings the Transform up to date for this element and its ancestors
  // (adopts direct Transform moves, follows parent size changes). Reads
  // here do it themselves; call it before reading Transform positions of UI
  // objects directly.
  void SyncLayout() const;
  // SyncLayout for the object's RectTransform, if it has one.
  static void SyncLayout(const engine::Transform* transform);

  // The object's RectTransform, added if missing.
  static RectTransform* Of(engine::GameObject* object);

 private:
  RectTransform* parentRect() const;
  Rect parentRectangle() const;
  Vector2 anchorReference() const;  // in the parent's space, from its pivot
  void SyncSelf() const;            // adopt a Transform move, then write the Transform
  void WriteTransform() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  mutable Vector2 anchoredPosition_{0.0f, 0.0f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  mutable bool written_ = false;     // the Transform holds a position written here
  mutable engine::Vector3 writtenLocal_{};
};

// A new object with a RectTransform on the UI layer, under parent (which may
// be null for a root).
engine::GameObject* CreateUIObject(std::string name, engine::Transform* parent);

}  // namespace ui
