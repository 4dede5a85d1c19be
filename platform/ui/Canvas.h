#pragma once
// Root of a UI tree. A canvas at the scene root covers the whole screen
// (engine::Screen, read on every layout query, so a screen size change moves
// everything); the elements under it are laid out by their RectTransforms and
// drawn depth first in sibling order, later siblings on top. Canvases with a
// higher sortingOrder are drawn, and hit by pointers, above lower ones.
//
// Scaling: the scenes are laid out in the pixels of a reference phone,
// 1080 x 2340 at 3 pixels a point. When the screen says its pixels per
// point, a root canvas is scaled by ScaleFactor and its rectangle is the
// screen divided by it, so every element, whoever built it, keeps its
// place and its size in points on any screen, shrinking only where the
// reference layout would not fit.

#include <string>

#include "engine/Component.h"
#include "engine/Template.h"
#include "ui/Rect.h"

namespace engine {
class GameObject;
class Transform;
struct ScreenState;
}  // namespace engine

namespace ui {

class RectTransform;

class Canvas : public engine::Component {
 public:
  int sortingOrder = 0;

  // Gives the object a RectTransform if it has none.
  void Awake() override;

  RectTransform* rectTransform() const;
  // The outermost canvas this one is nested in (itself when at the top).
  Canvas* rootCanvas() const;
  // Whole screen, lower left at (0, 0).
  Rect screenRect() const;

  // The reference phone's pixels per point.
  static constexpr float kReferencePixelsPerPoint = 3.0f;

  // Screen pixels per reference pixel of the UI on `screen`: 1 when the
  // screen does not give its pixels per point.
  static float ScaleFactor(const engine::ScreenState& screen);
};

// A root object named `name` with a Canvas and a RectTransform.
engine::GameObject* CreateCanvas(std::string name = "Canvas");

// Opens a screen (a dialog, a panel) from a template: instantiates it under
// the root canvas of `opener`'s object, with local scale 1 and both edge
// offsets zero, so that it exactly fills its anchors (the whole screen for
// anchors (0,0)-(1,1)). Returns the new root; nullptr with a log line when
// the opener is under no canvas or the template is empty.
engine::GameObject* OpenScreen(const engine::Template& screen, const engine::Component& opener);
// The same under a given canvas.
engine::GameObject* OpenScreen(const engine::Template& screen, Canvas& canvas);
// The same under any parent object (which should have a RectTransform).
engine::GameObject* OpenScreen(const engine::Template& screen, engine::Transform& parent);

}  // namespace ui
