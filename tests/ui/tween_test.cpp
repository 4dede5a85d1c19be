/*
 * Checks tweens that animate position, scale, colour and alpha over simulated time. A test starts
 * them through Tweens, keeps the returned handle where it has to query or kill one, and then
 * advances the runtime, since values change only as frames run. Callbacks record completion in
 * locals captured by reference. Values on the way are mostly compared with a tolerance, while a
 * finished tween has to sit on its target.
 */
#include <gtest/gtest.h>

#include <optional>

#include "UiTestSupport.h"
#include "engine/Log.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"
#include "ui/Tween.h"

using engine::GameObject;
using engine::Vector3;
using ui::Tweens;
using uitest::UiScene;

// Frames run at 1/60 s; a tween created between frames starts in the next.
TEST(Tween, LocalMoveFollowsItsEasingAndSnapping) {
  struct Case {
    const char* name;
    std::optional<ui::Ease> ease;  // none: the default
    bool snapping;
    // At a fraction t, ease-out quad gives 100 * (1 - (1 - t)^2), so 0.25 yields 43.75, which
    // snapping rounds to 44. Ease-in quad gives 100 * t^2, so 0.25 yields 6.25.
    float at025, at050;  // y after 0.25 s and 0.5 s of a 0 -> 100 move over 1 s
  };
  const Case cases[] = {
      {"default is ease-out quad", std::nullopt, false, 43.75f, 75.0f},
      {"linear", ui::Ease::Linear, false, 25.0f, 50.0f},
      {"ease-in quad", ui::Ease::InQuad, false, 6.25f, 25.0f},
      {"ease-out snapped to whole units", std::nullopt, true, 44.0f, 75.0f},
      {"linear snapped", ui::Ease::Linear, true, 25.0f, 50.0f},
  };
  for (const Case& c : cases) {
    engine::Runtime rt;
    GameObject* g = rt.CreateObject("Panel");
    ui::Tween t = Tweens::DOLocalMoveY(g->transform(), 100.0f, 1.0f, c.snapping);
    // Without a value SetEase is not called at all, which leaves the default easing in force.
    if (c.ease) t.SetEase(*c.ease);
    rt.RunFor(0.25f);
    EXPECT_NEAR(g->transform()->localPosition().y, c.at025, 0.05f) << c.name;
    // A snapped value is a whole number, so it can be compared without tolerance.
    if (c.snapping) {
      EXPECT_EQ(g->transform()->localPosition().y, c.at025) << c.name;
    }
    rt.RunFor(0.25f);
    EXPECT_NEAR(g->transform()->localPosition().y, c.at050, 0.05f) << c.name;
  }
}

TEST(Tween, EndsExactlyOnTheTargetAndCompletesOnce) {
  engine::Runtime rt;
  GameObject* g = rt.CreateObject("Panel");
  // x and z are not zero, so a tween that overwrote the whole position would show up in the final
  // comparison.
  g->transform()->SetLocalPosition({5, -800, 2});
  int done = 0;
  ui::Tween t = Tweens::DOLocalMoveY(g->transform(), 0.0f, 1.0f).OnComplete([&] { ++done; });
  rt.RunFrames(59);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(done, 0);
  // After 59 of 60 frames ease-out quad has (1 / 60)^2 of the way left, about 800 / 3600 = 0.22,
  // so y is still just below 0.
  EXPECT_LT(g->transform()->localPosition().y, 0.0f);
  rt.RunFrames(1);  // 1 s reached
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(g->transform()->localPosition(), (Vector3{5, 0, 2})) << "only y moves, and lands exactly";
  // Running on shows that a finished tween is gone: it neither repeats its callback nor counts as
  // active.
  rt.RunFor(1.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Tweens::ActiveCount(g), 0);
}

TEST(Tween, ACallbackCanChainTheNextTween) {
  engine::Runtime rt;
  GameObject* g = rt.CreateObject("Toast");
  bool second = false;
  Tweens::DOLocalMoveY(g->transform(), 200.0f, 1.0f).OnComplete([&] {
    // Created while the first tween's last frame is being handled, this one starts counting in the
    // next frame. That is why 0.25 s later it is exactly half-way through its 0.5 s.
    Tweens::DOLocalMoveY(g->transform(), 0.0f, 0.5f).OnComplete([&] { second = true; });
  });
  rt.RunFor(1.0f);
  EXPECT_FLOAT_EQ(g->transform()->localPosition().y, 200.0f);
  rt.RunFor(0.25f);
  EXPECT_NEAR(g->transform()->localPosition().y, 50.0f, 0.05f);  // 200 * (1 - 0.75)
  EXPECT_FALSE(second);
  rt.RunFor(0.25f);
  EXPECT_TRUE(second);
  EXPECT_FLOAT_EQ(g->transform()->localPosition().y, 0.0f);
}

TEST(Tween, ScaleWorldMoveAndFades) {
  UiScene s;
  GameObject* parent = ui::CreateUIObject("Parent", s.root());
  uitest::Place(parent, {0, 500, 1000, 1000});
  GameObject* box = uitest::Box("Box", parent->transform(), {0, 0, 100, 100});
  auto* image = box->GetComponent<ui::Image>();
  auto* label = ui::CreateUIObject("Label", box->transform())->AddComponent<ui::Text>();
  auto* group = parent->AddComponent<ui::CanvasGroup>();

  // With linear easing 0.25 s is the midpoint of all five: scale 1 to 2 gives 1.5, image alpha 1
  // to 0 gives 0.5, the label's green 1 to 0 gives 0.5 and group alpha 1 to 0.5 gives 0.75.
  Tweens::DOScale(box->transform(), 2.0f, 0.5f).SetEase(ui::Ease::Linear);
  Tweens::DOMoveY(box->transform(), 1700.0f, 0.5f).SetEase(ui::Ease::Linear);  // pivot to screen y 1700
  Tweens::DOFade(image, 0.0f, 0.5f).SetEase(ui::Ease::Linear);
  Tweens::DOColor(label, engine::Color::red(), 0.5f).SetEase(ui::Ease::Linear);
  Tweens::DOFade(group, 0.5f, 0.5f).SetEase(ui::Ease::Linear);
  s.rt.RunFor(0.25f);
  EXPECT_NEAR(box->transform()->localScale().x, 1.5f, 1e-3f);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-3f);
  EXPECT_NEAR(label->color.g, 0.5f, 1e-3f);
  EXPECT_NEAR(group->alpha, 0.75f, 1e-3f);
  s.rt.RunFor(0.25f);
  EXPECT_EQ(box->transform()->localScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(image->color.a, 0.0f);
  EXPECT_EQ(label->color, engine::Color::red());
  EXPECT_EQ(group->alpha, 0.5f);
  // The world move went through the layout: the element sits at screen y 1700,
  // 1200 above its parent's corner, scaled 2 about its lower-left pivot.
  ui::Rect r = box->GetComponent<ui::RectTransform>()->screenRect();
  EXPECT_NEAR(r.y, 1700.0f, 1e-3f);
  EXPECT_NEAR(r.height, 200.0f, 1e-3f);
  EXPECT_NEAR(box->GetComponent<ui::RectTransform>()->anchoredPosition().y, 1200.0f, 1e-3f);
}

TEST(Tween, DiesWithItsTargetWithoutCallback) {
  struct Case {
    const char* name;
    bool destroyObject;  // else only the animated component
  };
  for (const Case& c : {Case{"object destroyed", true}, Case{"image destroyed", false}}) {
    UiScene s;
    GameObject* box = uitest::Box("Box", s.root(), {0, 0, 100, 100});
    auto* image = box->GetComponent<ui::Image>();
    int done = 0;
    // The move is bound to the transform and the fade to the image, so destroying only the image
    // ends the fade and lets the move run on to its callback.
    ui::Tween move = Tweens::DOLocalMoveY(box->transform(), 500.0f, 1.0f).OnComplete([&] { ++done; });
    ui::Tween fade = Tweens::DOFade(image, 0.0f, 1.0f).OnComplete([&] { ++done; });
    s.rt.RunFor(0.5f);
    if (c.destroyObject) {
      engine::Destroy(box);
    } else {
      engine::Destroy(image);
    }
    s.rt.RunFor(1.0f);
    EXPECT_EQ(done, c.destroyObject ? 0 : 1) << c.name << ": only the surviving target's tween completes";
    EXPECT_FALSE(fade.IsActive()) << c.name;
    fade.Kill(true);  // a handle to a dead tween ignores calls
    // Were this callback accepted and run, it would add 100, which cannot be mistaken for the 0 or
    // 1 regular completions.
    fade.OnComplete([&] { done += 100; });
    s.rt.RunFrames(2);
    EXPECT_LT(done, 100) << c.name;
    if (!c.destroyObject) {
      EXPECT_FALSE(move.IsActive());
      EXPECT_FLOAT_EQ(box->transform()->localPosition().y, 500.0f);
    }
  }
}

TEST(Tween, KillStopsOrFinishesAndDelayWaits) {
  engine::Runtime rt;
  GameObject* g = rt.CreateObject("Menu");
  int done = 0;
  ui::Tween a = Tweens::DOLocalMoveY(g->transform(), 100.0f, 1.0f).OnComplete([&] { ++done; });
  rt.RunFor(0.5f);
  a.Kill();
  // Half-way through the default ease-out this is about 75. The checks below use the value read
  // here, so they do not depend on the easing.
  float stopped = g->transform()->localPosition().y;
  rt.RunFor(1.0f);
  EXPECT_EQ(g->transform()->localPosition().y, stopped);
  EXPECT_EQ(done, 0);

  ui::Tween b = Tweens::DOScale(g->transform(), 3.0f, 1.0f).OnComplete([&] { ++done; });
  rt.RunFrames(1);
  // Kill(true) jumps to the end value and runs the callback; the plain Kill above leaves the value
  // where it was and runs none.
  b.Kill(true);
  EXPECT_EQ(g->transform()->localScale(), (Vector3{3, 3, 3}));
  EXPECT_EQ(done, 1);

  Tweens::DOLocalMoveY(g->transform(), 0.0f, 0.5f).SetDelay(0.5f).SetEase(ui::Ease::Linear);
  rt.RunFor(0.5f);
  EXPECT_NEAR(g->transform()->localPosition().y, stopped, 1e-3f) << "still waiting";
  rt.RunFor(0.25f);
  // Of the 0.75 s since the start, 0.5 s went into the delay and 0.25 s is half of the linear
  // move, so half of `stopped` is left.
  EXPECT_NEAR(g->transform()->localPosition().y, stopped / 2, 0.05f);
  // Killing by object returns the number of tweens ended. The earlier two are already gone, so
  // only the delayed move counts.
  EXPECT_EQ(Tweens::Kill(g), 1);
}

TEST(Tween, NullTargetIsRefusedWithALogLine) {
  engine::Runtime rt;
  engine::Log::ClearLines();
  // A refused call still returns a handle, so chaining OnComplete onto it works; the handle is
  // merely inactive.
  ui::Tween t = Tweens::DOLocalMoveY(nullptr, 1.0f, 1.0f).OnComplete([] {});
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(engine::Log::Contains("DOLocalMoveY: no target"));
}
