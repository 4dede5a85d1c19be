#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "measure/AimPanel.h"
#include "measure/CanvasManager.h"
#include "ui/Graphic.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "model/SceneObjects.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"
#include "scenes/LayoutTemplate.h"
#include "measure/DemonstrationPanel.h"
#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "e2e/MainOnPhone.h"
#include "measure/GosManager.h"
#include "measure/MenuPanel.h"
#include "model/Global.h"
#include "scenario/ScenarioDriver.h"
#include "scenes/MainScene.h"

using engine::Quaternion;
using engine::Vector3;
using Halvorn::Global;

namespace {

// Scene Main on the simulated phone, aimed and tapped by hand.
struct MainAimed : MainOnPhone {
  using MainOnPhone::MainOnPhone;

  // Points the screen centre at a floor point from 0.7 m towards the room's middle.
  void AimAt(Vector3 floorPoint) {
    Vector3 towardsMiddle = Vector3{-floorPoint.x, 0, -floorPoint.z}.normalized() * 0.7f;
    Vector3 eye = floorPoint + towardsMiddle + Vector3{0, 1.4f, 0};
    service->SetCameraPose(eye, Quaternion::LookRotation(floorPoint - eye, Vector3::up()));
    driver->RunFor(0.1f);
  }
  void TapCameraView() {
    rt.input().InjectTouchDown(0, {540, 1600});
    rt.input().InjectTouchUp(0);
    driver->RunFor(2.0f / 60.0f);
  }
};

}  // namespace

TEST(MeasureRoom, ScanThenMeasureFourWallsAsOneClosedRun) {
  MainAimed m;
  m.AimAt({0, 0, 0});
  m.driver->RunFor(1.4f);
  EXPECT_FALSE(m.scene.menuPanel == nullptr);
  m.driver->RunFor(2.5f);  // first plane at 1.5 s, tool menu 2 s later
  ASSERT_TRUE(Global::tool.has_value());
  EXPECT_EQ(Global::tool->name, "墙");

  const Vector3 corners[] = {{-1.9f, 0, -1.5f}, {1.9f, 0, -1.5f}, {1.9f, 0, 1.5f}, {-1.9f, 0, 1.5f}};
  for (const Vector3& c : corners) {
    m.AimAt(c);
    m.TapCameraView();
  }
  m.AimAt({-1.92f, 0, -1.48f});  // near the first corner: snaps onto it
  m.scene.gosManager->OnOk();
  m.driver->RunFor(0.2f);

  LinesManager& lm = Global::linesManager;
  ASSERT_EQ(lm.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lm.Get(i)->toolName, "墙");
    EXPECT_EQ(lm.Get(i)->groupID, 0);
  }
  EXPECT_NEAR(lm.Get(0)->Length(), 3.8f, 0.01f);
  const Vector3 closing = lm.Get(3)->GetEnd();
  EXPECT_NEAR(closing.x, -1.9f, 1e-4);
  EXPECT_NEAR(closing.z, -1.5f, 1e-4);
  EXPECT_NEAR(Global::DEFINE_Y_VALUE, 0.0f, 1e-4);
}

TEST(MeasureRoom, ADoorDrawnOnAWallSplitsItInPlace) {
  MainAimed m;
  m.AimAt({0, 0, 0});
  m.driver->RunFor(4.0f);
  ASSERT_TRUE(Global::tool.has_value());
  const Vector3 corners[] = {{-1.9f, 0, -1.5f}, {1.9f, 0, -1.5f}, {1.9f, 0, 1.5f}, {-1.9f, 0, 1.5f}};
  for (const Vector3& c : corners) {
    m.AimAt(c);
    m.TapCameraView();
  }
  m.AimAt({-1.9f, 0, -1.5f});
  auto ok = scenario::Scenario::Parse(R"({"steps": [{"press": "OkButton"}, {"wait": 0.7},
      {"press": "ToolsButton"}, {"wait": 0.6}, {"press": "单开门"}, {"wait": 0.2}]})", "door.json");
  ASSERT_TRUE(ok) << ok.error;
  scenario::RunResult r = m.driver->Run(*ok.scenario);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(Global::tool->name, "单开门");
  ASSERT_EQ(Global::linesManager.Count(), 4);

  m.AimAt({0.6f, 0, -1.5f});  // the door's ends on the first wall
  m.TapCameraView();
  m.AimAt({1.5f, 0, -1.5f});
  auto close = scenario::Scenario::Parse(R"({"steps": [{"press": "OkButton"}, {"wait": 0.2}]})", "ok.json");
  r = m.driver->Run(*close.scenario);
  ASSERT_TRUE(r.ok) << r.error;

  LinesManager& lm = Global::linesManager;
  ASSERT_EQ(lm.Count(), 6);
  const char* names[] = {"墙", "单开门", "墙", "墙", "墙", "墙"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(lm.Get(i)->toolName, names[i]) << i;
    EXPECT_EQ(lm.Get(i)->groupID, 0) << i;
  }
  EXPECT_NEAR(lm.Get(1)->Length(), 0.9f, 0.01f);
  EXPECT_NEAR(lm.Get(0)->Length() + lm.Get(1)->Length() + lm.Get(2)->Length(), 3.8f, 0.01f);
}

TEST(MeasureRoom, TheDefaultScenarioMeasuresWallsDoorAndWindow) {
  MainAimed m;
  auto loaded = scenario::Scenario::Load(std::string(HALVORN_SOURCE_DIR) + "/assets/scenarios/measure-room.json");
  ASSERT_TRUE(loaded) << loaded.error;
  scenario::RunResult r = m.driver->Run(*loaded.scenario);
  ASSERT_TRUE(r.ok) << r.error;
  LinesManager& lm = Global::linesManager;
  std::string tools;
  for (int i = 0; i < lm.Count(); ++i) tools += lm.Get(i)->toolName + " ";
  EXPECT_EQ(tools, "墙 单开门 墙 墙 墙 窗 墙 墙 ");
  for (int i = 0; i < lm.Count(); ++i) EXPECT_EQ(lm.Get(i)->groupID, 0) << i;
}

namespace {

// When a text first showed on the time line; -1 if it never did.
double FirstShown(const scenario::ScenarioDriver& d, const std::string& text) {
  for (const scenario::TimelineEntry& e : d.timeline())
    if (e.shown && e.text == text) return e.time;
  return -1.0;
}
// When a text first disappeared; -1 if it never did.
double FirstGone(const scenario::ScenarioDriver& d, const std::string& text) {
  for (const scenario::TimelineEntry& e : d.timeline())
    if (!e.shown && e.text == text) return e.time;
  return -1.0;
}

}  // namespace

TEST(MeasureRoom, GuidanceGivesWayToTheToolMenuTwoSecondsAfterTheFirstPlane) {
  MainAimed m;  // the floor is found 1.5 s after the session runs
  m.AimAt({0, 0, 0});
  auto play = scenario::Scenario::Parse(R"({"steps": [{"expectText": "工具", "within": 6}, {"wait": 4}]})", "g.json");
  ASSERT_TRUE(play) << play.error;
  ASSERT_TRUE(m.driver->Run(*play.scenario).ok);
  const double guidance = FirstShown(*m.driver, "请将手机对准地面，缓慢移动以识别平面。");
  const double menu = FirstShown(*m.driver, "工具");
  ASSERT_GE(guidance, 0.0);
  // Shown 2 s after the plane; its header slides in from above the screen's edge.
  EXPECT_GE(menu, 1.5 + 2.0);
  EXPECT_LT(menu, 1.5 + 2.0 + 0.25);
  EXPECT_LT(guidance, menu);
  // A plane came before 4 s: the slow-down hint never shows.
  EXPECT_LT(FirstShown(*m.driver, DemonstrationPanel::kMoveSlowText), 0.0);
  // The house banner shows with the guidance and goes with it.
  const double banner = FirstShown(*m.driver, "Halvorn");
  ASSERT_GE(banner, 0.0);
  EXPECT_LE(banner, guidance);
  EXPECT_NEAR(FirstGone(*m.driver, "Halvorn"), FirstGone(*m.driver, "请将手机对准地面，缓慢移动以识别平面。"), 1e-9);
}

TEST(MeasureRoom, TheGuidancePanelGrowsFromATenthWithoutAFullSizeFrameFirst) {
  // Scene Main comes up as the start screen brings it, from a background
  // load that switches at the end of a frame, before any start-up handler of
  // the new scene runs. Every frame the guidance is on screen, its background
  // is as large as the opening animation has made it (a tenth first, never
  // shrinking), and its icon and hint wait for the animation's end.
  MainAimed m;
  scenes::MainScene loaded;
  m.rt.scenes().Register("Main", [&loaded] { loaded = scenes::BuildMainScene(60.0f); });
  ASSERT_TRUE(m.rt.scenes().LoadAsync("Main"));
  std::vector<float> seen;
  for (int frame = 0; frame < 80; ++frame) {
    m.rt.Step(1.0f / 60.0f);
    engine::GameObject* guidance = loaded.canvasManager ? loaded.canvasManager->demonstrationPanel : nullptr;
    if (!guidance || !guidance->activeInHierarchy()) continue;
    const DemonstrationPanel* panel = guidance->GetComponent<DemonstrationPanel>();
    seen.push_back(panel->backgroundImage->transform()->localScale().x);
    if (seen.back() < 1.0f) {
      EXPECT_FALSE(panel->icoImage->gameObject()->activeInHierarchy()) << "frame " << frame;
      EXPECT_FALSE(panel->label->gameObject()->activeInHierarchy()) << "frame " << frame;
    }
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_FLOAT_EQ(seen.front(), 0.1f) << "the first frame shown";
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]) << "frame " << i;
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
}

TEST(MeasureRoom, NoIconIsABlankSquare) {
  // An image element without a picture draws a plain rectangle of its
  // colour: fine for panels and backgrounds (with their content above
  // them), but a small white one with nothing on it is an icon whose
  // picture is missing. Scene Main with its tool menu up, and a layout
  // screen opened over it.
  MainAimed m;
  m.AimAt({0, 0, 0});
  m.driver->RunFor(4.0f);
  ASSERT_NE(ui::OpenScreen(scenes::LayoutTemplate(), *m.scene.canvas), nullptr);
  m.driver->RunFor(0.1f);
  int images = 0;
  for (engine::GameObject* root : std::vector<engine::GameObject*>(m.rt.roots())) {
    Halvorn::ForEachInTree(root, [&](engine::GameObject* g) {
      const ui::Image* image = g->GetComponent<ui::Image>();
      const ui::RectTransform* rect = ui::RectTransform::Of(g);
      if (!image || !rect) return;
      ++images;
      const engine::Color c = image->color;
      const ui::Rect r = rect->rect();
      const bool small = r.width <= 200.0f && r.height <= 200.0f;
      const bool white = c.r > 0.9f && c.g > 0.9f && c.b > 0.9f && c.a > 0.5f;
      bool content = false;
      for (engine::Transform* child : g->transform()->children())
        Halvorn::ForEachInTree(child->gameObject(), [&](engine::GameObject* d) {
          content = content || d->GetComponent<ui::Graphic>() != nullptr;
        });
      EXPECT_FALSE(!image->sprite && small && white && !content) << "a blank square: " << g->name() << " under "
                                                     << (g->transform()->parent() ? g->transform()->parent()->gameObject()->name() : "");
    });
  }
  EXPECT_GT(images, 20);
}

TEST(MeasureRoom, WithoutAPlaneTheSlowDownHintShowsAtSixSeconds) {
  MainAimed m("permission-denied.json");  // never connects, so never finds a plane
  m.driver->RunFor(7.0f);
  EXPECT_NEAR(FirstShown(*m.driver, DemonstrationPanel::kMoveSlowText), 6.0, 0.1);
  EXPECT_LT(FirstShown(*m.driver, "工具"), 0.0);
}

TEST(MeasureRoom, AnUnsupportedDeviceShowsItsMessageAndOkEndsTheApp) {
  MainAimed m("not-compatible.json");
  auto play = scenario::Scenario::Parse(R"({"steps": [
      {"expectText": "This device does not support the AR engine. Exit.", "within": 1},
      {"press": "OkButton"}, {"wait": 0.5}]})", "f.json");
  ASSERT_TRUE(play) << play.error;
  scenario::RunResult r = m.driver->Run(*play.scenario);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(m.phone.device().quitRequested());
  EXPECT_NEAR(FirstShown(*m.driver, "This device does not support the AR engine. Exit."), 0.5, 0.05);
}

TEST(MeasureRoom, ChoiceModeSelectsASegmentAndDeleteRemovesIt) {
  MainAimed m;
  m.AimAt({0, 0, 0});
  m.driver->RunFor(4.0f);
  const Vector3 corners[] = {{-1.9f, 0, -1.5f}, {1.9f, 0, -1.5f}, {1.9f, 0, 1.5f}};
  for (const Vector3& c : corners) {
    m.AimAt(c);
    m.TapCameraView();
  }
  m.AimAt({-1.9f, 0, 1.5f});  // OK ends the run with a third wall here
  auto toChoice = scenario::Scenario::Parse(R"({"steps": [{"press": "OkButton"}, {"wait": 0.7},
      {"press": "ModeButton"}, {"press": "ModeButton"}, {"wait": 0.2}]})", "mode.json");
  ASSERT_TRUE(m.driver->Run(*toChoice.scenario).ok);
  ASSERT_EQ(m.scene.gosManager->operationMode, OperationMode::choice);
  EXPECT_FALSE(m.scene.aimPanel->bShow);  // the reticle runs only in the aim mode
  ASSERT_EQ(Global::linesManager.Count(), 3);

  // Tap the middle of the first wall where it shows on the screen.
  Line* wall = Global::linesManager.Get(0);
  const Vector3 mid = (wall->GetStart() + wall->GetEnd()) / 2.0f;
  m.service->SetCameraPose(mid + Vector3{0, 1.2f, 0.8f}, Quaternion::LookRotation(Vector3{0, -1.2f, -0.8f}));
  m.driver->RunFor(0.1f);
  const Vector3 onScreen = engine::Camera::main()->WorldToScreenPoint(mid);
  m.rt.input().InjectTouchDown(0, {onScreen.x, onScreen.y});
  m.rt.input().InjectTouchUp(0);
  m.driver->RunFor(0.1f);
  auto* tube = wall->cylinder->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(tube->sharedMaterial->color, engine::Color::cyan());

  auto del = scenario::Scenario::Parse(R"({"steps": [{"press": "DeleteButton"},
      {"expectText": "是否删除当前选中的测量线段？", "within": 0.5}, {"press": "OkButton"}, {"wait": 0.1}]})", "del.json");
  scenario::RunResult r = m.driver->Run(*del.scenario);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Global::linesManager.Count(), 2);
  EXPECT_NE(Global::linesManager.Get(0), wall);
}
