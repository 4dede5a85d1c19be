#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "measure/AimPanel.h"
#include "model/Global.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/TrackingFixtures.h"

using engine::Color;
using engine::Quaternion;
using engine::Vector3;
using Halvorn::Global;

namespace {

constexpr float kInvalid = Global::INVALID_VALUE;

// A 6 m square floor at y = 0 with a table top at 0.75 m over x, z in [1, 2],
// both known from the first frame of the session.
const std::string kRoom = tracking_test::WorldText(
    "", R"({"id": "floor", "kind": "floor", "discoveredAt": 0,
            "vertices": [[-3, 0, -3], [3, 0, -3], [3, 0, 3], [-3, 0, 3]]},
           {"id": "table", "kind": "table", "discoveredAt": 0,
            "vertices": [[1, 0.75, 1], [2, 0.75, 1], [2, 0.75, 2], [1, 0.75, 2]]})");

// Where the phone, held 1.4 m up and looking straight down, sees the floor.
const Vector3 kOverFloor{-1.0f, 1.4f, -1.0f};
const Vector3 kOverTable{1.5f, 1.4f, 1.5f};
const Vector3 kOverNothing{10.0f, 1.4f, 10.0f};

void ExpectVec(const Vector3& actual, const Vector3& expected, const std::string& what, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps) << what;
  EXPECT_NEAR(actual.y, expected.y, eps) << what;
  EXPECT_NEAR(actual.z, expected.z, eps) << what;
}

// One tracking session for the whole test; each case builds its own reticle
// and panel with Fresh(), which also resets the process-wide state.
struct AimPanelTest : ::testing::Test {
  engine::Runtime rt;
  tracking::SimulatedTrackingService service{tracking_test::MustParse(kRoom)};
  std::deque<Line> store;  // detached segments for the collection
  engine::GameObject* reticle = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  std::shared_ptr<engine::Material> templateMaterial;
  AimPanel* panel = nullptr;

  void SetUp() override {
    tracking_test::StartSession(service);
    Fresh();
  }
  void TearDown() override {
    Drop();
    tracking::TrackingService::SetCurrent(nullptr);
    Global::DEFINE_Y_VALUE = kInvalid;
    Global::linesManager.Clear();
  }

  // A new reticle and panel, the measuring height unset, an empty collection,
  // the default screen and this service registered.
  void Fresh() {
    Drop();
    Global::DEFINE_Y_VALUE = kInvalid;
    Global::linesManager.Clear();
    store.clear();
    rt.screen().width = 1080;
    rt.screen().height = 2340;
    service.SetDisplayGeometry(1080, 2340);
    tracking::TrackingService::SetCurrent(&service);
    templateMaterial = std::make_shared<engine::Material>();
    reticle = rt.CreateObject("Aim");
    renderer = reticle->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(templateMaterial);
    panel = rt.CreateObject("AimPanel")->AddComponent<AimPanel>();
    panel->aim = reticle;
  }
  void Drop() {
    if (panel) rt.DestroyImmediate(panel->gameObject());
    if (reticle) rt.DestroyImmediate(reticle);
    panel = nullptr;
    reticle = nullptr;
    renderer = nullptr;
  }

  // One frame with the phone at `at` looking straight down: the service
  // takes the pose into its frame, then the runtime runs the frame steps.
  void Look(Vector3 at, float dt = 1.0f / 60.0f) { LookWith(at, Quaternion::Euler(90, 0, 0), dt); }
  void LookWith(Vector3 at, Quaternion rotation, float dt = 1.0f / 60.0f) {
    service.SetCameraPose(at, rotation);
    service.Update();
    rt.Step(dt);
  }
  Line* Collect(Vector3 a, Vector3 b) {
    Line& l = store.emplace_back();
    l.toolName = "墙";
    l.SetStart(a);
    l.SetEnd(b);
    l.bEnd = true;
    Global::linesManager.Add(&l);
    return &l;
  }
  bool shown() const { return reticle->activeSelf(); }
};

Color Rgb(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

}  // namespace

TEST_F(AimPanelTest, FieldsStartAsDescribed) {
  EXPECT_EQ(panel->arPlane, nullptr);
  EXPECT_TRUE(panel->bShow);
  EXPECT_FALSE(panel->bRotate);
  EXPECT_EQ(panel->colorIndex, 0);
  EXPECT_EQ(panel->material, nullptr);
  const Color expected[] = {Rgb(0, 251, 220),   Rgb(209, 143, 251), Rgb(251, 143, 205), Rgb(255, 186, 86),
                            Rgb(87, 158, 255),  Rgb(165, 255, 86),  Rgb(178, 87, 255),  Rgb(86, 255, 255),
                            Rgb(255, 87, 134),  Color::white()};
  for (int i = 0; i < AimPanel::kColorCount; ++i) EXPECT_EQ(panel->colors[i], expected[i]) << i;
}

TEST_F(AimPanelTest, StartTakesTheReticleRenderersOwnMaterial) {
  panel->SetShow(false);  // so the first frame runs start-up only, with nothing shown after it
  rt.Step(1.0f / 60.0f);
  EXPECT_FALSE(shown());
  ExpectVec(panel->GetPosition(), {0, kInvalid, 0}, "hidden after start-up");
  ASSERT_NE(panel->material, nullptr);
  EXPECT_EQ(panel->material, renderer->sharedMaterial.get());
  EXPECT_NE(renderer->sharedMaterial, templateMaterial);  // recolouring leaves the template alone
}

TEST_F(AimPanelTest, FirstHitFixesTheMeasuringHeight) {
  struct Step { Vector3 phone; Vector3 expected; };
  struct Case {
    const char* name;
    float heightBefore;
    std::vector<Step> steps;
    float heightAfter;
  };
  const Case cases[] = {
      {"first hit on the floor, then the table keeps floor height", kInvalid,
       {{kOverFloor, {-1, 0, -1}}, {kOverTable, {1.5f, 0, 1.5f}}}, 0.0f},
      {"first hit on the table, then the floor keeps table height", kInvalid,
       {{kOverTable, {1.5f, 0.75f, 1.5f}}, {kOverFloor, {-1, 0.75f, -1}}}, 0.75f},
      {"a height already set is kept over the table", 0.0f,
       {{kOverTable, {1.5f, 0, 1.5f}}, {{1.2f, 1.4f, 1.8f}, {1.2f, 0, 1.8f}}}, 0.0f},
      {"a value within 0.1 of the sentinel counts as unset", kInvalid + 0.05f,
       {{kOverTable, {1.5f, 0.75f, 1.5f}}}, 0.75f},
      {"a value 0.2 from the sentinel is a height", kInvalid + 0.2f,
       {{kOverFloor, {-1, kInvalid + 0.2f, -1}}}, kInvalid + 0.2f},
  };
  for (const Case& c : cases) {
    Fresh();
    Global::DEFINE_Y_VALUE = c.heightBefore;
    for (const Step& s : c.steps) {
      Look(s.phone);
      EXPECT_TRUE(shown()) << c.name;
      ExpectVec(panel->GetPosition(), s.expected, c.name);
    }
    EXPECT_NEAR(Global::DEFINE_Y_VALUE, c.heightAfter, 1e-4f) << c.name;
  }
}

TEST_F(AimPanelTest, SnapsOntoCollectedSegments) {
  struct Case { const char* name; Vector3 phone; Vector3 expected; };
  const Case cases[] = {
      {"0.03 m past the end sits on the end", {2.03f, 1.4f, -1.0f}, {2, 0, -1}},
      {"0.04 m before the start sits on the start", {-0.5f, 1.4f, -1.04f}, {-0.5f, 0, -1}},
      {"0.04 m beside the middle sits on the segment", {0.7f, 1.4f, -0.96f}, {0.7f, 0, -1}},
      {"0.07 m away is left alone", {0.7f, 1.4f, -0.93f}, {0.7f, 0, -0.93f}},
      {"near the second segment's end", {0.49f, 1.4f, 2.02f}, {0.5f, 0, 2}},
  };
  for (const Case& c : cases) {
    Fresh();
    Global::DEFINE_Y_VALUE = 0.0f;
    Collect({-0.5f, 0, -1}, {2, 0, -1});
    Collect({0.5f, 0, 0.5f}, {0.5f, 0, 2});
    Look(c.phone);
    ExpectVec(panel->GetPosition(), c.expected, c.name);
  }
}

TEST_F(AimPanelTest, SnapsAtTheMeasuringHeightNotTheHitHeight) {
  // Height fixed on the floor; over the table the point is first put back on
  // the floor's height, so it meets a segment drawn there.
  Global::DEFINE_Y_VALUE = 0.0f;
  Collect({1.2f, 0, 1.5f}, {1.8f, 0, 1.5f});
  Look({1.83f, 1.4f, 1.5f});
  ExpectVec(panel->GetPosition(), {1.8f, 0, 1.5f}, "end of the segment under the table");
}

TEST_F(AimPanelTest, ColourStepsOnlyWhenThePlaneChanges) {
  struct Step { Vector3 phone; int index; const char* plane; };
  const Step steps[] = {
      {kOverFloor, 1, "floor"},         // the first plane moves the index before use
      {{-0.5f, 1.4f, 0.2f}, 1, "floor"},// same plane elsewhere
      {kOverTable, 2, "table"},
      {{1.2f, 1.4f, 1.1f}, 2, "table"},
      {kOverNothing, 2, "table"},       // no hit: the last plane is kept
      {{1.4f, 1.4f, 1.4f}, 2, "table"}, // so coming back to it is no change
      {kOverFloor, 3, "floor"},         // a plane seen before counts as a change
  };
  for (const Step& s : steps) {
    Look(s.phone);
    EXPECT_EQ(panel->colorIndex, s.index) << s.plane;
    ASSERT_NE(panel->arPlane, nullptr);
    EXPECT_EQ(panel->arPlane, service.FindPlane(s.plane)) << s.plane;
    EXPECT_EQ(renderer->sharedMaterial->color, panel->colors[s.index]) << s.plane;
  }
  EXPECT_EQ(templateMaterial->color, Color::white());
}

TEST_F(AimPanelTest, ColourCycleWrapsAfterTheLast) {
  struct Case { int before; int after; };
  const Case cases[] = {{0, 1}, {8, 9}, {9, 0}};
  for (const Case& c : cases) {
    Fresh();
    panel->colorIndex = c.before;
    Look(kOverFloor);
    EXPECT_EQ(panel->colorIndex, c.after) << c.before;
    EXPECT_EQ(renderer->sharedMaterial->color, panel->colors[c.after]) << c.before;
  }
}

TEST_F(AimPanelTest, HiddenWithoutAPlaneHit) {
  struct Case { const char* name; bool show; Vector3 phone; float pitch; bool withService; };
  const Case cases[] = {
      {"nothing under the centre", true, kOverNothing, 90, true},
      {"looking at the sky", true, kOverFloor, -90, true},
      {"no tracking service", true, kOverFloor, 90, false},
      {"switched off over the floor", false, kOverFloor, 90, true},
  };
  for (const Case& c : cases) {
    Fresh();
    Look(kOverTable);  // shown at the table first
    ASSERT_TRUE(shown()) << c.name;
    const tracking::Plane* before = panel->arPlane;
    Global::DEFINE_Y_VALUE = kInvalid;  // an unset height must stay unset
    panel->SetShow(c.show);
    if (!c.withService) tracking::TrackingService::SetCurrent(nullptr);
    LookWith(c.phone, Quaternion::Euler(c.pitch, 0, 0));
    EXPECT_FALSE(shown()) << c.name;
    ExpectVec(panel->GetPosition(), {0, kInvalid, 0}, c.name);
    EXPECT_EQ(panel->arPlane, before) << c.name;
    EXPECT_EQ(panel->colorIndex, 1) << c.name;
    EXPECT_EQ(Global::DEFINE_Y_VALUE, kInvalid) << c.name;
  }
}

TEST_F(AimPanelTest, ShowsAgainWhenSwitchedBackOn) {
  panel->SetShow(false);
  Look(kOverFloor);
  EXPECT_FALSE(shown());
  EXPECT_EQ(panel->colorIndex, 0);  // no hit test while switched off
  panel->SetShow(true);
  Look(kOverFloor);
  EXPECT_TRUE(shown());
  ExpectVec(panel->GetPosition(), {-1, 0, -1}, "back on");
}

TEST_F(AimPanelTest, TestsTheCentrePixelWithIntegerHalves) {
  struct Case { int width; int height; float px; float py; };
  const Case cases[] = {{1081, 2340, 540, 1170}, {1080, 2341, 540, 1170}, {1081, 2341, 540, 1170}};
  for (const Case& c : cases) {
    Fresh();
    rt.screen().width = c.width;
    rt.screen().height = c.height;
    service.SetDisplayGeometry(c.width, c.height);
    // Tilted, so that half a pixel moves the hit far enough to tell apart.
    LookWith({0, 1.4f, 0}, Quaternion::Euler(30, 0, 0));
    const std::vector<tracking::HitResult> at = service.HitTest({c.px, c.py});
    const std::vector<tracking::HitResult> half =
        service.HitTest({c.width / 2.0f, c.height / 2.0f});
    ASSERT_FALSE(at.empty());
    ASSERT_FALSE(half.empty());
    ASSERT_GT(Vector3::Distance(at[0].pose.position, half[0].pose.position), 2e-4f);
    ExpectVec(panel->GetPosition(), at[0].pose.position, std::to_string(c.width) + "x" + std::to_string(c.height),
              2e-5f);
  }
}

TEST_F(AimPanelTest, TakesThePlaneTurnOrSpinsAboutItsOwnUp) {
  const Quaternion tilted = Quaternion::Euler(30, 0, 0);
  struct Case { const char* name; bool rotate; float dt; Quaternion expected; };
  const Case cases[] = {
      {"plane's turn (identity for the floor)", false, 0.5f, Quaternion::identity()},
      {"spins 60 degrees a second, about its own up", true, 0.5f, tilted * Quaternion::Euler(0, 30, 0)},
      {"a short frame turns a little", true, 0.1f, tilted * Quaternion::Euler(0, 6, 0)},
  };
  for (const Case& c : cases) {
    Fresh();
    reticle->transform()->SetRotation(tilted);
    panel->SetRotate(c.rotate);
    EXPECT_EQ(panel->bRotate, c.rotate);
    Look(kOverFloor, c.dt);
    EXPECT_LT(Quaternion::Angle(reticle->transform()->rotation(), c.expected), 0.05f) << c.name;
  }
}

TEST_F(AimPanelTest, SetPositionMovesTheReticle) {
  panel->SetPosition({0.25f, 0.5f, -2});
  ExpectVec(reticle->transform()->position(), {0.25f, 0.5f, -2}, "moved");
}
