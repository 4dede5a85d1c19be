#pragma once
// Zoom and pan of the 2D plan on the layout screen: two fingers pinch the
// plan image larger or smaller (1 to kMaxZoom times) and move it, the
// point of the plan between the fingers staying between them, and the
// picture never leaves the view. One finger drags the plan along too,
// except while the plan editor is editing: then one finger is the
// editor's (taps and corner drags). It changes only which part of the image
// (`image`'s uvRect) fills the view, which LayoutDraw2D's screen mapping
// follows; fingers that went down outside the view are not its own. Main
// thread only.

#include "engine/Component.h"
#include "engine/Vector2.h"
#include "ui/Rect.h"

namespace ui {
class RawImage;
}

class PlanEditView;

class PlanZoom : public engine::Component {
 public:
  static constexpr float kMaxZoom = 4.0f;

  ui::RawImage* image = nullptr;  // scene-set: the plan's image, on this object
  const PlanEditView* editor = nullptr;  // scene-set: the plan editor of this view, if any

  float zoom() const { return zoom_; }
  engine::Vector2 centre() const { return centre_; }  // image point at the view's centre, 0..1

  void Update() override;
  void OnEnable() override;

 private:
  void Apply();
  // Moves the picture with the fingers by `moved` screen pixels.
  void Pan(engine::Vector2 moved, const ui::Rect& view);

  float zoom_ = 1.0f;
  engine::Vector2 centre_{0.5f, 0.5f};
  float lastSpread_ = 0.0f;  // pixels between two fingers in the last pinch frame; 0: none
  engine::Vector2 lastMid_;  // their midpoint then
  bool fingersOurs_ = false;  // the touches began inside the view
};
