/*
 * Checks the component that shows and hides a panel by scaling, fading or sliding it. The fixture
 * supplies a panel, the test calls PlayIn or PlayOut, and frames are run while state, pose and
 * events are compared. A panel goes from Hidden through Showing to Shown and back through Hiding.
 * Whether it plays by itself at Start hangs on one static flag, which is shared by the tests.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/CanvasGroup.h"
#include "ui/UIAnimation.h"

using engine::GameObject;
using engine::Vector3;
using ui::UIAnimation;
using uitest::UiScene;

namespace {

class UIAnimationTest : public ::testing::Test {
 protected:
  // The flag outlives the test that turned it off, so it is restored here, where it also happens
  // after a failed assertion. Otherwise the test of the default would depend on the order of the
  // run.
  void TearDown() override { UIAnimation::SetPlayOnStart(true); }

  UIAnimation* Animated(UiScene& s, UIAnimation::Kind kind, float duration = 0.5f) {
    GameObject* g = uitest::Box("Panel", s.root(), {100, 100, 400, 400});
    auto* a = g->AddComponent<UIAnimation>();
    // The fields are set before a frame has run, so Start already finds the chosen kind, duration
    // and offset.
    a->kind = kind;
    a->duration = duration;
    a->slideOffset = {0, -300};
    return a;
  }
};

}  // namespace

TEST_F(UIAnimationTest, WithPlayOnStartOffNothingMovesUntilPlayIn) {
  UIAnimation::SetPlayOnStart(false);
  UiScene s;
  UIAnimation* a = Animated(s, UIAnimation::Kind::Scale);
  int shown = 0;
  a->onShown.Add([&] { ++shown; });
  s.rt.RunFor(1.0f);
  EXPECT_EQ(a->state(), UIAnimation::State::Shown);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(a->transform()->localScale(), Vector3::one());
  EXPECT_EQ(shown, 0);

  // Deactivating the object directly counts as hidden, with no animation and no frame needed.
  a->gameObject()->SetActive(false);
  EXPECT_EQ(a->state(), UIAnimation::State::Hidden);
  a->PlayIn();
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->state(), UIAnimation::State::Showing);
  EXPECT_EQ(a->transform()->localScale(), Vector3::zero()) << "starts from the out pose at once";
  s.rt.RunFor(0.5f);
  EXPECT_EQ(a->state(), UIAnimation::State::Shown);
  EXPECT_EQ(a->transform()->localScale(), Vector3::one());
  EXPECT_EQ(shown, 1);
}

TEST_F(UIAnimationTest, PlaysInAtStartByDefault) {
  UiScene s;
  UIAnimation* a = Animated(s, UIAnimation::Kind::Scale);
  // Start puts the panel into the out pose, but its tween advances only from the next frame on, so
  // the scale is still exactly zero.
  s.rt.RunFrames(1);  // Start
  EXPECT_EQ(a->state(), UIAnimation::State::Showing);
  EXPECT_EQ(a->transform()->localScale(), Vector3::zero());
  s.rt.RunFor(0.5f);
  EXPECT_EQ(a->state(), UIAnimation::State::Shown);
}

TEST_F(UIAnimationTest, EachKindMovesItsOwnProperty) {
  UIAnimation::SetPlayOnStart(false);
  struct Case {
    UIAnimation::Kind kind;
    const char* name;
  };
  for (const Case& c : {Case{UIAnimation::Kind::Scale, "scale"}, Case{UIAnimation::Kind::Fade, "fade"},
                        Case{UIAnimation::Kind::Slide, "slide"}}) {
    UiScene s;
    UIAnimation* a = Animated(s, c.kind);
    ui::RectTransform* rt = a->GetComponent<ui::RectTransform>();
    const engine::Vector2 home = rt->anchoredPosition();
    a->gameObject()->SetActive(false);
    a->PlayIn();
    s.rt.RunFor(0.25f);  // half the time: ease-out gives 0.75 of the way
    float scale = a->transform()->localScale().x;
    // Null for the scale kind, which gets no CanvasGroup; the alpha then counts as 1.
    ui::CanvasGroup* group = a->GetComponent<ui::CanvasGroup>();
    float alpha = group ? group->alpha : 1.0f;
    float y = rt->anchoredPosition().y;
    switch (c.kind) {
      case UIAnimation::Kind::Scale:
        EXPECT_NEAR(scale, 0.75f, 1e-3f);
        EXPECT_EQ(y, home.y);
        EXPECT_EQ(group, nullptr);
        break;
      case UIAnimation::Kind::Fade:
        EXPECT_NEAR(alpha, 0.75f, 1e-3f);
        EXPECT_EQ(scale, 1.0f);
        EXPECT_NEAR(a->GetComponent<ui::Image>()->drawnColor().a, 0.75f, 1e-3f);
        break;
      case UIAnimation::Kind::Slide:
        // A quarter of the 300 units is still to go, so the panel sits 75 below its home.
        EXPECT_NEAR(y, home.y - 300 * 0.25f, 1e-2f) << c.name;
        EXPECT_EQ(scale, 1.0f);
        break;
    }
    s.rt.RunFor(0.25f);
    EXPECT_EQ(a->state(), UIAnimation::State::Shown) << c.name;
    EXPECT_EQ(a->transform()->localScale().x, 1.0f) << c.name;
    EXPECT_EQ(rt->anchoredPosition().y, home.y) << c.name;
    if (group) {
      EXPECT_EQ(group->alpha, 1.0f) << c.name;
    }
  }
}

TEST_F(UIAnimationTest, PlayOutHidesAtTheEndAndCanTurnAroundMidway) {
  UIAnimation::SetPlayOnStart(false);
  UiScene s;
  UIAnimation* a = Animated(s, UIAnimation::Kind::Scale);
  int hidden = 0;
  a->onHidden.Add([&] { ++hidden; });
  // Lets Start pass before PlayOut is called.
  s.rt.RunFrames(1);
  a->PlayOut();
  EXPECT_EQ(a->state(), UIAnimation::State::Hiding);
  s.rt.RunFor(0.25f);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_NEAR(a->transform()->localScale().x, 0.75f, 1e-3f);  // mirror of the way in
  s.rt.RunFor(0.25f);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->state(), UIAnimation::State::Hidden);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(a->transform()->localScale(), Vector3::one()) << "a plain SetActive(true) shows it whole";

  // Out, then back in half-way: it turns around from where it is.
  a->gameObject()->SetActive(true);
  a->PlayOut();
  s.rt.RunFor(0.25f);
  a->PlayIn();
  s.rt.RunFrames(1);
  // The way out had reached 0.75; a way in that began again from the out pose would be close to 0
  // after one frame.
  EXPECT_GT(a->transform()->localScale().x, 0.7f);
  // Together with the single frame this is about 0.317 s, less than the full 0.5 s: turning around
  // must not take as long as a whole play. The interrupted way out must not raise onHidden either.
  s.rt.RunFor(0.3f);
  EXPECT_EQ(a->state(), UIAnimation::State::Shown);
  EXPECT_EQ(hidden, 1);
  EXPECT_TRUE(a->gameObject()->activeSelf());
}
