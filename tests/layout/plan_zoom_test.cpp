#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "layout/PlanEditView.h"
#include "layout/PlanZoom.h"
#include "ui/Canvas.h"
#include "ui/RawImage.h"
#include "ui/RectTransform.h"

namespace {

using engine::Vector2;

// A 1000 x 1000 plan view in the upper half of a 1000 x 2000 screen.
struct PlanView {
  engine::Runtime rt;
  ui::RawImage* image = nullptr;
  PlanZoom* zoom = nullptr;

  PlanView() {
    rt.screen().width = 1000;
    rt.screen().height = 2000;
    engine::GameObject* canvas = ui::CreateCanvas();
    engine::GameObject* view = ui::CreateUIObject("Layout2D", canvas->transform());
    auto* rect = ui::RectTransform::Of(view);
    rect->SetAnchors({0, 0.5f}, {1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    image = view->AddComponent<ui::RawImage>();
    zoom = view->AddComponent<PlanZoom>();
    zoom->image = image;
    rt.RunFrames(1);
  }

  // Two fingers from `a0`, `b0` to `a1`, `b1` in `steps` frames.
  void Pinch(Vector2 a0, Vector2 b0, Vector2 a1, Vector2 b1, int steps = 4) {
    rt.input().InjectTouchDown(0, a0);
    rt.input().InjectTouchDown(1, b0);
    rt.RunFrames(1);
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / steps;
      rt.input().InjectTouchMove(0, a0 + (a1 - a0) * t);
      rt.input().InjectTouchMove(1, b0 + (b1 - b0) * t);
      rt.RunFrames(1);
    }
    rt.input().InjectTouchUp(0);
    rt.input().InjectTouchUp(1);
    rt.RunFrames(2);
  }

  // Two fingers 100 pixels apart moved together, or one finger alone.
  void Drag(Vector2 from, Vector2 to, bool twoFingers = true) {
    const Vector2 apart{100, 0};
    if (twoFingers) {
      Pinch(from, from + apart, to, to + apart);
      return;
    }
    rt.input().InjectTouchDown(0, from);
    rt.RunFrames(1);
    rt.input().InjectTouchMove(0, to);
    rt.RunFrames(1);
    rt.input().InjectTouchUp(0);
    rt.RunFrames(2);
  }

  ui::Rect uv() const { return image->uvRect; }

  // A plan editor on the view, switched to editing.
  PlanEditView* EditorEditing() {
    auto* editor = image->gameObject()->AddComponent<PlanEditView>();
    editor->OnEdit();
    EXPECT_TRUE(editor->editing());
    return editor;
  }
};

TEST(PlanZoom, APinchZoomsAboutTheFingersAndTwoFingersPanWithoutLeavingThePicture) {
  PlanView v;
  // Fingers spreading to twice their distance about the view's centre (500, 1500).
  v.Pinch({400, 1500}, {600, 1500}, {300, 1500}, {700, 1500});
  EXPECT_NEAR(v.zoom->zoom(), 2.0f, 1e-4f);
  EXPECT_NEAR(v.uv().width, 0.5f, 1e-4f);
  EXPECT_NEAR(v.uv().x, 0.25f, 1e-4f);
  EXPECT_NEAR(v.uv().y, 0.25f, 1e-4f);

  // Fingers moved 250 pixels right show what lay to the left: 0.125 of the image at 2x.
  v.Drag({450, 1500}, {700, 1500});
  EXPECT_NEAR(v.uv().x, 0.125f, 1e-4f);
  // One finger drags the plan too: 100 pixels left show 0.05 more to the right.
  v.Drag({500, 1500}, {400, 1500}, false);
  EXPECT_NEAR(v.uv().x, 0.175f, 1e-4f);
  // While the plan editor edits, one finger is its own.
  v.zoom->editor = v.EditorEditing();
  v.Drag({500, 1500}, {100, 1500}, false);
  EXPECT_NEAR(v.uv().x, 0.175f, 1e-4f);
  v.Drag({450, 1500}, {400, 1500});  // two fingers still pan
  EXPECT_NEAR(v.uv().x, 0.2f, 1e-4f);
  // Far past the edge: the picture stops at its left edge.
  v.Drag({100, 1500}, {850, 1500});
  EXPECT_NEAR(v.uv().x, 0.0f, 1e-4f);

  // Pinching about a point near the right edge keeps the image point under the fingers there.
  PlanView w;
  w.Pinch({850, 1500}, {950, 1500}, {800, 1500}, {1000, 1500});
  EXPECT_NEAR(w.zoom->zoom(), 2.0f, 1e-4f);
  EXPECT_NEAR(w.uv().x + w.uv().width * 0.9f, 0.9f, 1e-4f);
}

TEST(PlanZoom, ZoomStaysBetweenOneAndItsMostAndFingersOutsideTheViewAreNotItsOwn) {
  PlanView v;
  v.Pinch({400, 1500}, {600, 1500}, {490, 1500}, {510, 1500});  // pinched in: never below 1
  EXPECT_FLOAT_EQ(v.zoom->zoom(), 1.0f);
  EXPECT_FLOAT_EQ(v.uv().width, 1.0f);
  v.Drag({500, 1500}, {800, 1500});  // at 1x there is nowhere to pan
  EXPECT_FLOAT_EQ(v.uv().x, 0.0f);

  v.Pinch({490, 1500}, {510, 1500}, {100, 1500}, {900, 1500});  // 40 times apart
  EXPECT_FLOAT_EQ(v.zoom->zoom(), PlanZoom::kMaxZoom);

  const ui::Rect before = v.uv();
  v.Drag({500, 500}, {800, 500});  // began below the view (the bar's area)
  v.Pinch({400, 500}, {600, 500}, {300, 500}, {700, 500});
  EXPECT_EQ(v.uv().x, before.x);
  EXPECT_EQ(v.zoom->zoom(), PlanZoom::kMaxZoom);
}

}  // namespace
