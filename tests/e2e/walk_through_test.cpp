// 漫游 on the layout screen of the default room: the roaming button puts
// the user inside the model at eye height; two fingers walk, one looks
// around, and no walk leaves the room through its walls, closed door or
// window.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>
#include <cmath>
#include <string>

#include "LayoutFileInput.h"
#include "Plugins.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "layout/CameraRotateAround.h"
#include "layout/Layout.h"
#include "layout/LayoutDraw3D.h"
#include "layout/RoamingCamera.h"
#include "model/Global.h"
#include "model/LinesManager.h"
#include "model/SegmentScope.h"
#include "scenario/Scenario.h"
#include "scenario/ScenarioDriver.h"
#include "scenes/LayoutTemplate.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/RectTransform.h"

namespace {

using engine::Vector2;
using engine::Vector3;

const std::string kDefaultRoom = std::string(HALVORN_SOURCE_DIR) + "/tests/e2e/default-room.yxml";

class WalkThrough : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    layout_ = cli::LayoutFileInput::Read(kDefaultRoom, error);
    ASSERT_TRUE(layout_) << error;
    rt.screen().width = 1080;
    rt.screen().height = 2340;
    cli::RegisterPlanRenderer();
    collection_.emplace(layout_->lines, layout_->header.angle);
    engine::GameObject* canvas = ui::CreateCanvas("Canvas");
    rt.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
    root_ = ui::OpenScreen(scenes::LayoutTemplate(), *canvas->GetComponent<ui::Canvas>());
    ASSERT_NE(root_, nullptr);
    screen = root_->GetComponent<Layout>();
    rt.RunFrames(1);
    screen->layoutDraw3D->Set(layout_->header.longitude, layout_->header.latitude);
  }
  void TearDown() override { collection_.reset(); }

  void Press(const char* name) {
    engine::GameObject* button = rt.Find(name);
    ASSERT_NE(button, nullptr) << name;
    const Vector2 at = ui::RectTransform::Of(button)->screenRect().center();
    rt.input().InjectTouchDown(0, at);
    rt.input().InjectTouchUp(0);
    rt.RunFrames(2);
  }
  // Fingers down at `from`, moved to `to` over 30 frames, lifted; two
  // fingers stand `gapFrom` pixels apart across at first and `gapTo` at the end.
  void Drag(Vector2 from, Vector2 to, int fingers, float gapFrom = 200.0f, float gapTo = 200.0f) {
    const auto side = [&](float t) {
      return Vector2{fingers == 2 ? (gapFrom + (gapTo - gapFrom) * t) * 0.5f : 0.0f, 0.0f};
    };
    rt.input().InjectTouchDown(0, from - side(0));
    if (fingers == 2) rt.input().InjectTouchDown(1, from + side(0));
    rt.RunFrames(1);
    for (int i = 1; i <= 30; ++i) {
      const float t = static_cast<float>(i) / 30.0f;
      const Vector2 at = from + (to - from) * t;
      rt.input().InjectTouchMove(0, at - side(t));
      if (fingers == 2) rt.input().InjectTouchMove(1, at + side(t));
      rt.RunFrames(1);
    }
    rt.input().InjectTouchUp(0);
    if (fingers == 2) rt.input().InjectTouchUp(1);
    rt.RunFrames(1);
  }
  // Where the walker stands in the plan (the model root's frame, metres).
  Vector3 InPlan() const {
    return screen->layoutDraw3D->parent->InverseTransformPoint(screen->roamingCamera->transform()->position());
  }

  engine::Runtime rt;
  std::optional<cli::LayoutFileInput> layout_;
  std::optional<Halvorn::SegmentScope> collection_;  // the layout's segments in the shared collection
  engine::GameObject* root_ = nullptr;
  Layout* screen = nullptr;
};

TEST_F(WalkThrough, TheRoamingButtonStandsTheUserInsideAtEyeHeight) {
  Press("RoamingButton");
  RoamingCamera* walker = screen->roamingCamera;
  ASSERT_NE(walker, nullptr);
  ASSERT_TRUE(walker->gameObject()->activeInHierarchy());
  EXPECT_FALSE(screen->layoutDraw3D->localCamera->gameObject()->activeInHierarchy());
  const Vector3 at = InPlan();
  EXPECT_NEAR(at.x, 0.0f, 1e-3f);
  EXPECT_NEAR(at.z, 0.0f, 1e-3f);
  EXPECT_NEAR(at.y, RoamingCamera::kEyeHeight, 1e-3f);

  // One finger looks around: right turns right, up looks up.
  Drag({540, 1200}, {840, 1400}, 1);
  EXPECT_NEAR(walker->yaw, 300 * RoamingCamera::kLookDegreesPerPixel, 0.5f);
  EXPECT_NEAR(walker->pitch, -200 * RoamingCamera::kLookDegreesPerPixel, 0.5f);
  EXPECT_NEAR(InPlan().x, 0.0f, 1e-3f) << "looking does not walk";

  // The 3D button is the orbit view again; roaming comes back where it was left.
  Press("Layout3DButton");
  EXPECT_FALSE(walker->gameObject()->activeInHierarchy());
  EXPECT_TRUE(screen->layoutDraw3D->localCamera->gameObject()->activeInHierarchy());
  Press("RoamingButton");
  EXPECT_NEAR(walker->yaw, 300 * RoamingCamera::kLookDegreesPerPixel, 0.5f);
}

TEST_F(WalkThrough, NoWalkPassesAWall) {
  // The room was measured 4.0 m by 3.2 m: however far and often the walker
  // walks, it stays inside those lines by more than half its body's width
  // (the walls, the door leaf and the window stand on or outside them).
  const float halfX = 2.0f - RoamingCamera::kBodyRadius * 0.6f, halfZ = 1.6f - RoamingCamera::kBodyRadius * 0.6f;
  struct Case {
    const char* name;
    Vector2 from, to;
    float gapFrom = 200.0f, gapTo = 200.0f;
  } cases[] = {
      {"forward, far beyond the wall", {540, 500}, {540, 2000}},
      {"back", {540, 2000}, {540, 500}},
      {"to the left", {900, 1200}, {100, 1200}},
      {"slanting forward and right (slides along the wall)", {300, 500}, {800, 2000}},
      {"spreading two fingers walks forward too", {540, 1200}, {540, 1200}, 100.0f, 1000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Press("RoamingButton");
    for (int i = 0; i < 3; ++i) {  // and again, pushing against the wall
      Drag(c.from, c.to, 2, c.gapFrom, c.gapTo);
      const Vector3 at = InPlan();
      EXPECT_LE(std::fabs(at.x), halfX) << "x " << at.x;
      EXPECT_LE(std::fabs(at.z), halfZ) << "z " << at.z;
      EXPECT_GT(std::hypot(at.x, at.z), 1.0f) << "walked up to a wall";
    }
    Press("Layout3DButton");
    // The next case starts from the room's centre again.
    screen->roamingCamera->Enter(screen->layoutDraw3D->localCamera->target->position(), 0.0f);
  }
}

// The same walk as a scenario plays it, step by step as a user's fingers:
// 漫游, two fingers pushed forward again and again, a look round, and on
// towards the door; the room keeps the walker in after every step.
TEST_F(WalkThrough, AScenarioWalkingIntoTheWallsStaysInTheRoom) {
  scenario::ScenarioDriver driver(rt, nullptr, nullptr);
  const auto play = [&](const std::string& steps) {
    auto parsed = scenario::Scenario::Parse(R"({"steps": [)" + steps + "]}", "walk-into-walls.json");
    ASSERT_TRUE(parsed) << parsed.error;
    const scenario::RunResult r = driver.Run(*parsed.scenario);
    ASSERT_TRUE(r.ok) << r.error;
  };
  const std::string forward =
      R"({"drag": {"from": [540, 700], "to": [540, 2000], "seconds": 0.5, "fingers": 2}})";
  const std::string lookRound =
      R"({"drag": {"from": [1000, 1200], "to": [100, 1200], "seconds": 0.3}})";
  // The room's measured lines are its walls' inner faces: a walker stays a
  // body's width inside them (0.6 of it, for the slide along a wall), except
  // in the south wall's doorway (x 0.6 to 1.5), where it may step into the
  // wall's depth up to the closed leaf but not through it.
  const auto inside = [&](const std::string& after) {
    const Vector3 at = InPlan();
    const float margin = RoamingCamera::kBodyRadius * 0.6f;
    const bool inDoorway = at.x > 0.6f && at.x < 1.5f;
    EXPECT_LE(std::fabs(at.x), 2.0f - margin) << after << ": x " << at.x;
    EXPECT_LE(at.z, 1.6f - margin) << after << ": z " << at.z;
    EXPECT_GE(at.z, inDoorway ? -1.6f - RoamingCamera::kBodyRadius : -1.6f + margin) << after << ": x " << at.x << " z " << at.z;
    EXPECT_NEAR(at.y, RoamingCamera::kEyeHeight, 1e-3f) << after;
  };

  play(R"({"press": "RoamingButton"}, {"wait": 0.2})");
  ASSERT_TRUE(screen->roamingCamera->gameObject()->activeInHierarchy());
  const Vector3 start = InPlan();
  play(forward);
  EXPECT_GT(InPlan().z - start.z, 0.5f) << "two fingers pushed up walk forward";
  for (int i = 0; i < 3; ++i) {
    play(forward);
    inside("pushing on against the north wall " + std::to_string(i + 1));
  }
  for (int turn = 1; turn <= 4; ++turn) {  // round the room, walking into each side
    play(lookRound);
    for (int i = 0; i < 2; ++i) {
      play(forward);
      inside("after turn " + std::to_string(turn) + ", walk " + std::to_string(i + 1));
    }
  }
  play(R"({"press": "Layout3DButton"}, {"press": "RoamingButton"}, )" + forward);
  inside("back in the orbit view and walking again");
}

// Rooms whose plan centre is not a place to stand: an L's centre is its
// inner corner, a U's lies in its notch, outside the room. 漫游 stands the
// user on the floor instead, clear of every wall.
TEST(WalkThroughStart, AnLOrUShapedRoomIsEnteredOnItsFloor) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> corners;  // x, z, in order; the run closes on the first
  } cases[] = {
      {"L", {{0, 0}, {6, 0}, {6, 3}, {3, 3}, {3, 6}, {0, 6}}},
      {"U", {{0, 0}, {6, 0}, {6, 6}, {4, 6}, {4, 2}, {2, 2}, {2, 6}, {0, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / (std::string("walk-start-") + c.name + ".yxml");
    {
      std::ofstream out(file);
      out << R"(<?xml version="1.0" encoding="UTF-8"?>
<Layout>
  <Attribute name="室" address="" time="2026-06-21 10:00:00" angle="0" longtitude="114.4" latitude="30.5" />
  <Data>
)";
      for (size_t i = 0; i < c.corners.size(); ++i) {
        const auto [x0, z0] = c.corners[i];
        const auto [x1, z1] = c.corners[(i + 1) % c.corners.size()];
        out << "    <Line name=\"墙\" id=\"0\">\n      <Start x=\"" << x0 << "\" y=\"0\" z=\"" << z0
            << "\" />\n      <End x=\"" << x1 << "\" y=\"0\" z=\"" << z1 << "\" />\n    </Line>\n";
      }
      out << "  </Data>\n</Layout>\n";
    }
    std::string error;
    const std::optional<cli::LayoutFileInput> layout = cli::LayoutFileInput::Read(file.string(), error);
    ASSERT_TRUE(layout) << error;
    engine::Runtime rt;
    rt.screen().width = 1080;
    rt.screen().height = 2340;
    cli::RegisterPlanRenderer();
    const Halvorn::SegmentScope collection(layout->lines, layout->header.angle);
    engine::GameObject* canvas = ui::CreateCanvas("Canvas");
    rt.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
    engine::GameObject* root = ui::OpenScreen(scenes::LayoutTemplate(), *canvas->GetComponent<ui::Canvas>());
    ASSERT_NE(root, nullptr);
    Layout* screen = root->GetComponent<Layout>();
    rt.RunFrames(1);
    engine::GameObject* button = rt.Find("RoamingButton");
    ASSERT_NE(button, nullptr);
    rt.input().InjectTouchDown(0, ui::RectTransform::Of(button)->screenRect().center());
    rt.input().InjectTouchUp(0);
    rt.RunFrames(2);
    ASSERT_TRUE(screen->roamingCamera->gameObject()->activeInHierarchy());

    // Where the walker stands, in the measured plan's own coordinates.
    const Vector3 local = screen->layoutDraw3D->parent->InverseTransformPoint(
                              screen->roamingCamera->transform()->position()) -
                          screen->layoutDraw3D->offset;
    bool inside = false;
    float nearest = 1e9f;
    for (size_t i = 0, j = c.corners.size() - 1; i < c.corners.size(); j = i++) {
      const auto [ax, az] = c.corners[j];
      const auto [bx, bz] = c.corners[i];
      if ((bz > local.z) != (az > local.z) && local.x < (ax - bx) * (local.z - bz) / (az - bz) + bx) inside = !inside;
      // Every edge here runs along x or along z.
      const float along = ax == bx ? std::clamp(local.z, std::min(az, bz), std::max(az, bz))
                                   : std::clamp(local.x, std::min(ax, bx), std::max(ax, bx));
      nearest = std::min(nearest, ax == bx ? std::hypot(local.x - ax, local.z - along)
                                           : std::hypot(local.x - along, local.z - az));
    }
    EXPECT_TRUE(inside) << "stands at " << local.x << ", " << local.z;
    EXPECT_GE(nearest, RoamingCamera::kBodyRadius) << "stands at " << local.x << ", " << local.z;
    Halvorn::Global::linesManager.Clear();
  }
}

}  // namespace
