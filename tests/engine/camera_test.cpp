/*
 * Checks the camera's picture geometry and the choice of the main camera, each test in a fresh
 * Runtime. A helper makes the cameras; the tests then pose them, turn pixels into world rays with
 * ScreenPointToRay, and bring points back with WorldToScreenPoint. Expected directions are worked
 * out here from the vertical field of view and the aspect, so the two conversions are tested
 * against plain trigonometry as well as against each other. The last test carries a projected
 * pixel through to a physics hit.
 */
#include <gtest/gtest.h>

#include "support/VectorAsserts.h"

#include <cmath>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Physics.h"
#include "engine/Runtime.h"

using testing_support::ExpectNear;
using engine::BoxCollider;
using engine::Camera;
using engine::GameObject;
using engine::Physics;
using engine::Quaternion;
using engine::Ray;
using engine::RaycastHit;
using engine::Runtime;
using engine::Vector2;
using engine::Vector3;

namespace {

// Angle between two directions in degrees; their lengths drop out. The cosine is clamped because
// rounding can push it just past 1 for parallel vectors, and acos would then give NaN.
float AngleDeg(Vector3 a, Vector3 b) {
  const float c = Vector3::Dot(a.normalized(), b.normalized());
  return std::acos(std::fmax(-1.0f, std::fmin(1.0f, c))) * engine::Mathf::Rad2Deg;
}

// Cameras are tagged by default, which makes them candidates for Camera::main(); pass false to
// test one that must be passed over.
Camera* MakeCamera(Runtime& rt, const char* name, bool tagged = true, engine::Transform* parent = nullptr) {
  GameObject* g = rt.CreateObject(name, parent);
  if (tagged) g->SetTag("MainCamera");
  return g->AddComponent<Camera>();
}

}  // namespace

TEST(Camera, DefaultsAndAspectFromTheScreen) {
  Runtime rt;
  Camera* cam = MakeCamera(rt, "cam");
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
  EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.3f);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 1000.0f);
  EXPECT_EQ(cam->cullingMask, engine::LayerMask::kAllLayers);
  EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 2340.0f);
  // The aspect follows the screen at the time of the call: about 0.46 in portrait, about 2.17 once
  // the sides are swapped.
  rt.screen().width = 2340;
  rt.screen().height = 1080;
  EXPECT_FLOAT_EQ(cam->aspect(), 2340.0f / 1080.0f);
}

TEST(Camera, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
  Runtime rt;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* untagged = MakeCamera(rt, "untagged", false);
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* rig = rt.CreateObject("rig");
  Camera* first = MakeCamera(rt, "first", true, rig->transform());
  Camera* second = MakeCamera(rt, "second");
  EXPECT_EQ(Camera::main(), first);  // scene order: rig (made before second) comes first

  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  first->SetEnabled(true);
  // The first camera is itself enabled again here; its inactive parent alone rules it out.
  rig->SetActive(false);
  EXPECT_EQ(Camera::main(), second);
  rig->SetActive(true);
  // No frame runs between Destroy and the next lookup, so a camera must drop out as soon as its
  // destruction is requested.
  rt.Destroy(first->gameObject());
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetTag("Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  // This camera was made before the others, so only its missing tag kept it from being chosen
  // until now.
  untagged->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), untagged);
}

TEST(Camera, CentreRayIsTheForwardAxisFromTheNearPlane) {
  const Vector3 eulers[] = {{0, 0, 0}, {0, 90, 0}, {30, -40, 0}, {-75, 200, 15}, {90, 0, 0}};
  for (Vector3 e : eulers) {
    SCOPED_TRACE(::testing::Message() << e.x << " " << e.y << " " << e.z);
    Runtime rt;
    Camera* cam = MakeCamera(rt, "cam");
    cam->transform()->SetPosition({1, 1.6f, -2});
    cam->transform()->SetEulerAngles(e);
    cam->transform()->SetLocalScale({3, 0.5f, 2});  // scale does not change the view
    // Half of the default 1080 by 2340 screen, so the pixel lies on the view axis.
    const Ray ray = cam->ScreenPointToRay({540, 1170});
    const Vector3 forward = cam->transform()->forward();
    ExpectNear(ray.direction, forward);
    ExpectNear(ray.origin, Vector3{1, 1.6f, -2} + forward * 0.3f);
  }
}

TEST(Camera, EdgeAndCornerRaysSpanTheFieldOfView) {
  struct Case {
    int width, height;
    float fov;
  };
  const Case cases[] = {{1080, 2340, 60}, {2340, 1080, 45}, {800, 800, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " fov " << c.fov);
    Runtime rt;
    rt.screen().width = c.width;
    rt.screen().height = c.height;
    Camera* cam = MakeCamera(rt, "cam");
    cam->fieldOfView = c.fov;
    cam->transform()->SetEulerAngles({10, 35, 0});
    // Takes world directions into the camera's own frame, where the expected corner rays are easy
    // to write down.
    const Quaternion toCamera = Quaternion::Inverse(cam->transform()->rotation());
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    const float tanHalf = std::tan(c.fov * 0.5f * engine::Mathf::Deg2Rad);
    const float aspect = w / h;

    // Top and bottom edges lie half the vertical field of view from the axis.
    for (Vector2 p : {Vector2{w / 2, h}, Vector2{w / 2, 0}})
      EXPECT_NEAR(AngleDeg(cam->ScreenPointToRay(p).direction, cam->transform()->forward()), c.fov / 2, 1e-3f);
    // Corners: screen right is camera +X, screen up (y grows upwards) is camera +Y.
    struct Corner {
      Vector2 pixel;
      float sx, sy;
    };
    for (Corner k : {Corner{{w, h}, 1, 1}, Corner{{0, 0}, -1, -1}, Corner{{w, 0}, 1, -1}, Corner{{0, h}, -1, 1}}) {
      const Vector3 local = toCamera * cam->ScreenPointToRay(k.pixel).direction;
      // At depth 1 the view reaches tanHalf up and tanHalf * aspect sideways. For 800x800 at 90
      // degrees both are 1, so the top-right ray is (1, 1, 1) normalized.
      ExpectNear(local, Vector3{k.sx * tanHalf * aspect, k.sy * tanHalf, 1.0f}.normalized());
    }
    // And back: a point on the top-right corner ray at 10 m lands on that pixel.
    const Vector3 world = cam->transform()->position() +
                          cam->transform()->rotation() * (Vector3{tanHalf * aspect, tanHalf, 1} * 10.0f);
    // The z that comes back is depth along the view axis, not distance along the ray: in the
    // square case the point is about 17.3 m away, yet z is 10.
    ExpectNear(cam->WorldToScreenPoint(world), {w, h, 10.0f}, 0.05f);
  }
}

TEST(Camera, WorldToScreenPointInvertsScreenPointToRay) {
  Runtime rt;
  Camera* cam = MakeCamera(rt, "cam");
  cam->transform()->SetPosition({-2, 1.4f, 3});
  cam->transform()->SetEulerAngles({25, -120, 5});
  const Vector2 pixels[] = {{0, 0}, {540, 1170}, {1080, 2340}, {100, 2000}, {977.5f, 13.25f}};
  for (Vector2 p : pixels) {
    SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
    const Ray ray = cam->ScreenPointToRay(p);
    const Vector3 at = ray.GetPoint(5.0f);
    const Vector3 screen = cam->WorldToScreenPoint(at);
    EXPECT_NEAR(screen.x, p.x, 0.05f);
    EXPECT_NEAR(screen.y, p.y, 0.05f);
    // Depth is measured from the camera's position, while the 5 m above were counted from the
    // ray's origin, so the two differ even for the centre pixel.
    const float depth = Vector3::Dot(at - cam->transform()->position(), cam->transform()->forward());
    EXPECT_NEAR(screen.z, depth, 1e-4f);
    EXPECT_GT(screen.z, 0.3f);
  }
}

TEST(Camera, TapOnAnObjectsPixelHitsIt) {
  Runtime rt;
  Camera* cam = MakeCamera(rt, "cam");
  cam->transform()->SetPosition({0, 1.5f, 0});
  cam->transform()->SetEulerAngles({30, 20, 0});
  GameObject* box = rt.CreateObject("box");
  box->transform()->SetPosition({1.2f, 0.2f, 3});
  // The box's centre is about 3.4 m deep, where 200 pixels span roughly 0.34 m; that is why the
  // shifted ray at the end passes it. Moving the box farther away or enlarging it can break that
  // miss.
  box->transform()->SetLocalScale({0.3f, 0.3f, 0.3f});
  box->AddComponent<BoxCollider>();

  const Vector3 s = cam->WorldToScreenPoint(box->transform()->position());
  // A positive depth means the box is in front of the camera; without that its pixel would say
  // nothing about a tap.
  ASSERT_GT(s.z, 0.0f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Camera::main()->ScreenPointToRay({s.x, s.y}), hit));
  EXPECT_EQ(hit.transform(), box->transform());
  // A pixel well away from it misses.
  EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay({s.x + 200, s.y}), hit));
}
