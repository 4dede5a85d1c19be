// The orbit camera of the 3D view, driven the way the model builder sets it
// up: camera and pivot under a model root, Set() in the frame they are
// made, then fingers injected through engine::Input frame by frame.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Mathf.h"
#include "engine/Primitives.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "layout/CameraRotateAround.h"
#include "support/VectorAsserts.h"

using engine::GameObject;
using engine::LayerMask;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using testing_support::ExpectNear;

namespace {

constexpr float kDeg = 3.14159265358979f / 180.0f;

// Where the camera looks for a yaw and pitch in degrees.
Vector3 LookDirection(float yaw, float pitch) {
  return {std::sin(yaw * kDeg) * std::cos(pitch * kDeg), -std::sin(pitch * kDeg),
          std::cos(yaw * kDeg) * std::cos(pitch * kDeg)};
}

struct OrbitCamera : ::testing::Test {
  engine::Runtime rt;
  GameObject* root = nullptr;
  GameObject* pivot = nullptr;
  GameObject* cameraObject = nullptr;
  CameraRotateAround* orbit = nullptr;

  // The model root is placed away from the origin, so that local and world
  // positions differ.
  void SetUp() override {
    root = rt.CreateObject("Model");
    root->transform()->SetLocalPosition({5, 1, -2});
    cameraObject = rt.CreateObject("Camera", root->transform());
    cameraObject->AddComponent<engine::Camera>();
    orbit = cameraObject->AddComponent<CameraRotateAround>();
    pivot = rt.CreateObject("Pivot", root->transform());
  }
  // Set, optionally the model root's turn, then one frame for start-up.
  void Open(float radius, float rootYaw = 0.0f) {
    orbit->Set(pivot->transform(), radius);
    root->transform()->SetLocalRotation(Quaternion::Euler(0, rootYaw, 0));
    rt.Step(1.0f / 60);
  }
  Vector3 Centre() const { return pivot->transform()->position(); }
  Vector3 CameraPosition() const { return cameraObject->transform()->position(); }
  Vector3 CameraForward() const { return cameraObject->transform()->forward(); }

  // One finger: down in one frame, moved by each delta in the next frames, up.
  void Drag(const std::vector<Vector2>& deltas, Vector2 from = {500, 1000}) {
    rt.input().InjectTouchDown(0, from);
    rt.Step(1.0f / 60);
    for (Vector2 d : deltas) {
      from += d;
      rt.input().InjectTouchMove(0, from);
      rt.Step(1.0f / 60);
    }
    rt.input().InjectTouchUp(0);
    rt.Step(1.0f / 60);
    rt.Step(1.0f / 60);
  }
  // Two fingers on a horizontal line, `gaps` pixels apart frame by frame;
  // both slide up a little every frame, so they move even when the gap
  // stays. They land at the first gap; the first moving frame of a pinch
  // with no remembered distance only records it.
  void Pinch(const std::vector<float>& gaps) {
    const Vector2 left{300, 1000};
    rt.input().InjectTouchDown(0, left);
    rt.input().InjectTouchDown(1, left + Vector2{gaps.front(), 0});
    rt.Step(1.0f / 60);
    for (size_t i = 1; i < gaps.size(); ++i) {
      const Vector2 drift{0, 5.0f * static_cast<float>(i)};
      rt.input().InjectTouchMove(0, left + drift);
      rt.input().InjectTouchMove(1, left + drift + Vector2{gaps[i], 0});
      rt.Step(1.0f / 60);
    }
    rt.input().InjectTouchUp(0);
    rt.input().InjectTouchUp(1);
    rt.Step(1.0f / 60);
    rt.Step(1.0f / 60);
  }
  void ExpectOrbiting(float distance, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(orbit->distance, distance, 1e-4f);
    ExpectNear(CameraPosition(), Centre() - CameraForward() * distance, 1e-3f);
  }
};

TEST_F(OrbitCamera, SetClampsTheRadiusAndLooksStraightDown) {
  for (float radius : {2.0f, 40.0f, 12.0f}) {
    const float expected = radius < 3 ? 3 : (radius > 30 ? 30 : radius);
    orbit->Set(pivot->transform(), radius);
    EXPECT_FLOAT_EQ(orbit->distance, expected) << radius;
    ExpectNear(cameraObject->transform()->localPosition(), {0, expected, 0});
    ExpectNear(CameraPosition(), Centre() + Vector3{0, expected, 0});
    ExpectNear(CameraForward(), {0, -1, 0});
  }
  rt.Step(1.0f / 60);
  EXPECT_NEAR(orbit->eulerAngles_y, 90.0f, 1e-3f);
}

TEST_F(OrbitCamera, StartReadsTheYawOfTheTurnedModelRoot) {
  Open(10, -30);
  EXPECT_NEAR(orbit->eulerAngles_y, 90.0f, 1e-3f);
  EXPECT_NEAR(orbit->eulerAngles_x, 330.0f, 1e-3f);
  // The first drag keeps that heading while it tilts the view up to 60.
  Drag({{0, -1}});
  EXPECT_NEAR(orbit->eulerAngles_x, 330.0f, 1e-3f);
  ExpectNear(CameraForward(), LookDirection(330, 60), 1e-4f);
  ExpectOrbiting(10, "after the drag");
}

TEST_F(OrbitCamera, OneFingerDragStepsYawAndPitch) {
  Open(10);
  struct Step {
    Vector2 delta;
    float yaw, pitch;
  };
  // Pixels are y up: a drag upwards lowers the pitch.
  const std::vector<Step> steps = {
      {{10, 0}, 2.0f, 60.0f},      // the first drag snaps 90 down to 60
      {{0, 10}, 2.0f, 59.8f},
      {{0, -50}, 2.0f, 60.0f},     // clamped at yMaxLimit
      {{0, 1000}, 2.0f, 40.0f},
      {{0, 5000}, 2.0f, 20.0f},    // clamped at yMinLimit
      {{-25, 0}, -3.0f, 20.0f},
      {{-1000, 0}, -203.0f, 20.0f},  // yaw is not wrapped
  };
  for (const Step& s : steps) {
    const std::string what = "drag " + std::to_string(s.delta.x) + ", " + std::to_string(s.delta.y);
    Drag({s.delta});
    EXPECT_NEAR(orbit->eulerAngles_x, s.yaw, 1e-3f) << what;
    EXPECT_NEAR(orbit->eulerAngles_y, s.pitch, 1e-3f) << what;
    ExpectNear(CameraForward(), LookDirection(s.yaw, s.pitch), 1e-4f);
    ExpectOrbiting(10, what);
  }
}

TEST_F(OrbitCamera, YawSpeedGrowsWithTheDistance) {
  for (float radius : {3.0f, 10.0f, 25.0f}) {
    Open(radius);
    const float before = orbit->eulerAngles_x;
    Drag({{10, 0}});
    EXPECT_NEAR(orbit->eulerAngles_x - before, 10 * radius * 0.02f, 1e-3f) << radius;
  }
}

TEST_F(OrbitCamera, FingersThatDoNotMoveLeaveTheCameraAlone) {
  Open(10);
  const Vector3 position = CameraPosition();
  const Vector3 forward = CameraForward();
  // Began, Stationary, Ended, then a cancelled finger; a second finger
  // resting beside a resting first one; three moving fingers.
  rt.input().InjectTouchDown(0, {500, 1000});
  rt.Step(1.0f / 60);
  rt.Step(1.0f / 60);
  rt.input().InjectTouchUp(0);
  rt.Step(1.0f / 60);
  rt.input().InjectTouchDown(0, {500, 1000});
  rt.Step(1.0f / 60);
  rt.input().InjectTouchCancel(0);
  rt.Step(1.0f / 60);
  rt.input().InjectTouchDown(0, {300, 1000});
  rt.input().InjectTouchDown(1, {700, 1000});
  rt.Step(1.0f / 60);
  rt.Step(1.0f / 60);
  rt.input().InjectTouchDown(2, {500, 500});
  rt.Step(1.0f / 60);
  for (int f = 0; f < 3; ++f) rt.input().InjectTouchMove(f, {100.0f + 50 * f, 200});
  rt.Step(1.0f / 60);

  ExpectNear(CameraPosition(), position);
  ExpectNear(CameraForward(), forward);
  EXPECT_NEAR(orbit->eulerAngles_y, 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(orbit->distance, 10.0f);
  EXPECT_EQ(orbit->lastDistance, 0.0f);
}

TEST_F(OrbitCamera, NothingHappensWithoutATarget) {
  rt.Step(1.0f / 60);
  const Vector3 position = CameraPosition();
  Drag({{40, 40}});
  Pinch({100, 200, 300});
  ExpectNear(CameraPosition(), position);
  EXPECT_EQ(orbit->eulerAngles_y, 0.0f);
  EXPECT_EQ(orbit->distance, 7.0f);
}

TEST_F(OrbitCamera, PinchStepsTheDistanceOncePerMovingFrame) {
  struct Case {
    const char* what;
    float radius;
    int distanceMin;
    std::vector<float> gaps;  // the first frame only records the finger distance
    float expected;
  };
  const std::vector<Case> cases = {
      {"spread five frames", 10, 3, {100, 110, 120, 130, 140, 150, 160}, 9.5f},
      {"fast spread steps the same", 10, 3, {100, 110, 400, 900, 901, 1200, 1210}, 9.5f},
      {"close five frames", 10, 3, {300, 290, 280, 270, 260, 250, 240}, 10.5f},
      {"unchanged distance", 10, 3, {200, 200, 200, 200}, 10.0f},
      {"spread against distanceMin", 3.2f, 3, {100, 110, 120, 130, 140, 150, 160}, 3.0f},
      {"close against distanceMax", 29.85f, 3, {300, 290, 280, 270}, 30.0f},
      {"never nearer than 3 whatever distanceMin", 3.2f, 1, {100, 110, 120, 130, 140, 150, 160}, 3.0f},
  };
  for (const Case& c : cases) {
    orbit->lastDistance = 0;
    orbit->distanceMin = c.distanceMin;
    Open(c.radius);
    Pinch(c.gaps);
    ExpectOrbiting(c.expected, c.what);
    ExpectNear(CameraForward(), {0, -1, 0});  // a pinch does not tilt the view
    EXPECT_FLOAT_EQ(orbit->lastDistance, c.gaps.back()) << c.what;
  }
}

TEST_F(OrbitCamera, APinchStartsFromTheLastFingerDistanceOfTheOneBefore) {
  Open(10);
  Pinch({100, 300});  // records 300 only
  EXPECT_FLOAT_EQ(orbit->distance, 10.0f);
  // Landing at 100 apart counts as closing against the remembered 300.
  Pinch({100, 100});
  EXPECT_FLOAT_EQ(orbit->distance, 10.1f);
}

TEST_F(OrbitCamera, OneMovingFingerOfTwoIsAPinchFrame) {
  Open(10);
  rt.input().InjectTouchDown(0, {300, 1000});
  rt.input().InjectTouchDown(1, {400, 1000});
  rt.Step(1.0f / 60);
  rt.input().InjectTouchMove(0, {280, 1000});  // finger 0 moves, finger 1 rests
  rt.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(orbit->currentDistance, 120.0f);
  EXPECT_FLOAT_EQ(orbit->lastDistance, 120.0f);
  rt.input().InjectTouchMove(0, {250, 1000});
  rt.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(orbit->distance, 9.9f);
}

// A flat slab on the "Model" layer over the pivot, its lower face at `bottom`.
GameObject* Slab(engine::Transform* parent, float bottom, int layer = LayerMask::Model) {
  GameObject* slab = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  slab->transform()->SetParent(parent, false);
  slab->transform()->SetLocalScale({6, 0.2f, 6});
  slab->transform()->SetLocalPosition({0, bottom + 0.1f, 0});
  slab->SetLayer(layer);
  return slab;
}

TEST_F(OrbitCamera, LineTestPullsTheCameraInFrontOfAPiece) {
  struct Case {
    const char* what;
    float bottom;
    int layer;
    std::vector<float> gaps;
    float expected;
  };
  const std::vector<Case> cases = {
      {"unchanged gap still tests the line", 6.0f, LayerMask::Model, {200, 200, 200}, 5.95f},
      {"the test replaces the spread step", 6.0f, LayerMask::Model, {200, 200, 250}, 5.95f},
      {"then steps on in front of the piece", 6.0f, LayerMask::Model, {200, 200, 200, 210}, 5.85f},
      {"a piece right above the pivot: fixed floor", 1.0f, LayerMask::Model, {200, 200, 200}, 3.0f},
      {"layers outside the mask are not hit", 6.0f, LayerMask::Default, {200, 200, 200}, 10.0f},
  };
  for (const Case& c : cases) {
    orbit->lastDistance = 0;
    GameObject* slab = Slab(root->transform(), c.bottom, c.layer);
    Open(10);
    Pinch(c.gaps);
    ExpectOrbiting(c.expected, c.what);
    rt.DestroyImmediate(slab);
  }
}

TEST_F(OrbitCamera, LineTestFollowsATiltedView) {
  Open(10);
  Drag({{0, -1}});  // yaw 0, pitch 60: the camera stands at -5 in z, 8.66 up
  ExpectNear(CameraPosition() - Centre(), {0, 10 * std::sin(60 * kDeg), -5}, 1e-3f);
  // A wall across the line of sight with its near face at z = -2.4 (local).
  GameObject* wall = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  wall->transform()->SetParent(root->transform(), false);
  wall->transform()->SetLocalScale({10, 20, 0.2f});
  wall->transform()->SetLocalPosition({0, 0, -2.5f});
  wall->SetLayer(LayerMask::Model);
  Pinch({200, 200, 200});
  // The line leaves the pivot along -forward, meeting z = -2.4 at 2.4 / cos 60.
  ExpectOrbiting(2.4f / std::cos(60 * kDeg) - 0.05f, "in front of the wall");
  ExpectNear(CameraForward(), LookDirection(0, 60), 1e-4f);
}

TEST(ClampAngle, TakesOffWholeTurnsThenClamps) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    float angle, min, max, expected;
  };
  const std::vector<Case> cases = {
      {725, -1000, 1000, 5},    {-725, -1000, 1000, -5},  {720, -1000, 1000, 360},
      {-720, -1000, 1000, -360}, {360, -1000, 1000, 360},  {-360, -1000, 1000, -360},
      {361, -1000, 1000, 1},    {2, 3, 30, 3},            {40, 3, 30, 30},
      {12, 3, 30, 12},          {90, 20, 60, 60},         {-10, 20, 60, 20},
      {400, 20, 60, 40},        {kInf, 3, 30, 30},        {-kInf, 3, 30, 3},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(CameraRotateAround::ClampAngle(c.angle, c.min, c.max), c.expected)
        << c.angle << " in [" << c.min << ", " << c.max << "]";
}

TEST(ClampAngle, HugeAnglesEndWithTheExactRemainder) {
  // Too large for a float step of 360 to change them: one turn at a time
  // would never finish.
  for (float angle : {1e12f, -1e12f, 3.0e38f}) {
    const float r = CameraRotateAround::ClampAngle(angle, -1000, 1000);
    const double expected = std::fmod(static_cast<double>(angle), 360.0);
    EXPECT_FLOAT_EQ(r, static_cast<float>(expected == 0 ? (angle > 0 ? 360 : -360) : expected)) << angle;
  }
}

}  // namespace
