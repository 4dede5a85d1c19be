/*
 * Checks that the engine camera and the service's hit test agree on what lies under a pixel. A
 * one-floor world is parsed from text and its service made current, then an object with a camera
 * and the rig is stepped once and compared.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Runtime.h"
#include "tracking/ARCameraRig.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/World.h"

TEST(ARCameraRig, MainCameraRayAgreesWithTheHitTestAtThePixel) {
  engine::Runtime rt;
  auto world = tracking::World::Parse(R"({"camera": {"fieldOfView": 55},
      "ar": {"cameraPermission": {"alreadyGranted": true}},
      "planes": [{"id": "floor", "kind": "floor", "discoveredAt": 0,
                  "vertices": [[-3, 0, -3], [3, 0, -3], [3, 0, 3], [-3, 0, 3]]}]})", "w");
  ASSERT_TRUE(world) << world.error;
  tracking::SimulatedTrackingService service(*world.world);
  tracking::TrackingService::SetCurrent(&service);
  ASSERT_EQ(service.CreateSession(), tracking::SessionFailure::None);
  ASSERT_EQ(service.ResumeSession(), tracking::SessionFailure::None);

  engine::GameObject* cam = rt.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<engine::Camera>();
  cam->AddComponent<tracking::ARCameraRig>()->fieldOfView = service.world().fieldOfView;

  // SetCameraPose only stores the pose and Update publishes it, so Update has to run before the
  // Step whose camera is checked below.
  service.SetCameraPose({0.3f, 1.4f, -0.2f}, engine::Quaternion::Euler(50, 20, 3));
  service.Update();
  rt.Step(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 55.0f);
  for (engine::Vector2 pixel : {engine::Vector2{540, 1170}, engine::Vector2{100, 300}}) {
    auto hits = service.HitTest(pixel);
    ASSERT_FALSE(hits.empty());
    const engine::Ray ray = engine::Camera::main()->ScreenPointToRay(pixel);
    // The hit point lies on the camera's ray through the same pixel.
    const engine::Vector3 toHit = hits[0].pose.position - ray.origin;
    // Removing the part of toHit along the unit-length ray direction leaves the sideways offset,
    // which is zero for a point on the ray.
    const engine::Vector3 off = toHit - ray.direction * engine::Vector3::Dot(toHit, ray.direction);
    EXPECT_LT(off.magnitude(), 1e-3f);
  }
  tracking::TrackingService::SetCurrent(nullptr);
}
