/*
 * Checks how the AR controller derives a north angle from the camera pose and compass heading, and
 * how it reports recognised planes. The first test calls the static calculation directly with
 * chosen rotations. The second runs the controller in a simulated world, compares the global angle
 * with that same calculation, then waits for the floor to be discovered and destroys the
 * controller.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ar/WorldARController.h"
#include "device/SimulatedPhone.h"
#include "engine/Runtime.h"
#include "model/Global.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/World.h"

using Preview::WorldARController;
using engine::Quaternion;
using engine::Vector3;

// The angle is the direction of the up vector in the horizontal plane, minus the heading. A roll
// of -90 gives up = (1, 0, 0), so 90; with heading 100 the result is 90 - 100 = -10. Poses whose
// truncated x is 270, y is 180 or z is 0 give no update.
TEST(NorthAngle, FromTheCameraUpVectorAndTheCompass) {
  struct Case { Quaternion rotation; float heading; bool updates; float angle; };
  // Rotations chosen by their up vector; roll (z) must not truncate to 0.
  const Case cases[] = {
      {Quaternion::Euler(0, 0, -90), 0, true, 90},    // up = (1, 0, 0)
      {Quaternion::Euler(0, 0, 90), 0, true, 270},    // up = (-1, 0, 0)
      {Quaternion::Euler(-90, 0, 5), 0, false, 0},    // x = 270: skipped
      {Quaternion::Euler(0, 0, -90), 100, true, -10}, // not wrapped
      {Quaternion::Euler(10, 180, 5), 0, false, 0},   // y = 180: skipped
      {Quaternion::Euler(10, 20, 0), 0, false, 0},    // z = 0: skipped
      {Quaternion::Euler(-89.1f, 0, 5), 0, false, 0}, // x reads 270.9, truncates to 270
      {Quaternion::Euler(89, 0, 180), 0, true, 180},  // up ~ (0, 0, -1)
  };
  for (const Case& c : cases) {
    float angle = 12345.0f;
    const bool updated = WorldARController::NorthAngleFor({{0, 1.4f, 0}, c.rotation}, c.heading, angle);
    EXPECT_EQ(updated, c.updates) << c.angle;
    if (c.updates) {
      EXPECT_NEAR(angle, c.angle, 1e-2) << c.angle;
    }
  }
  // A skipped pose must leave the caller's value alone; identity has z = 0 and so is skipped.
  float untouched = 7.0f;
  EXPECT_FALSE(WorldARController::NorthAngleFor(tracking::Pose::identity(), 0, untouched));
  EXPECT_EQ(untouched, 7.0f);
}

TEST(WorldARController, RaisesThePlaneEventOnceAPlaneIsKnown) {
  engine::Runtime rt;
  device::SimulatedPhone phone(rt);
  phone.SetCompassHeadings(30.0f, 28.0f);
  // The camera rotation avoids the skipped values 270, 180 and 0, so the angle does get updated.
  // The floor appears at 1.5 s, between the checks at 1 s and 2 s.
  auto loaded = tracking::World::Parse(R"({ "ar": { "cameraPermission": { "alreadyGranted": true } },
      "camera": { "rotation": [35, 10, 2] },
      "planes": [{ "id": "floor", "kind": "floor", "discoveredAt": 1.5,
                   "vertices": [[-2, 0, -1.6], [2, 0, -1.6], [2, 0, 1.6], [-2, 0, 1.6]] }] })",
                                       "test-world");
  ASSERT_TRUE(loaded) << loaded.error;
  tracking::SimulatedTrackingService service(*loaded.world);
  tracking::TrackingService::SetCurrent(&service);
  ASSERT_EQ(service.CreateSession(), tracking::SessionFailure::None);
  ASSERT_EQ(service.ResumeSession(), tracking::SessionFailure::None);

  // Drives the tracking service once per frame, as nothing else in this test does.
  struct Pump : engine::Component {
    void Update() override { tracking::TrackingService::Current()->Update(); }
  };
  rt.CreateObject("pump")->AddComponent<Pump>();
  auto* controller = rt.CreateObject("controller")->AddComponent<WorldARController>();
  int raised = 0;
  auto token = controller->RecogizedPlaneEvent.Add([&] { ++raised; });
  Halvorn::Global::northAngle = 0.0f;
  rt.RunFor(1.0f);
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(phone.compass().enabled());
  // The camera's pose drives the north angle against the compass.
  float expected = 0;
  // The expected angle uses 30, the first of the two headings given to the phone, not 28.
  ASSERT_TRUE(WorldARController::NorthAngleFor(service.CameraPose(), 30.0f, expected));
  EXPECT_NEAR(Halvorn::Global::northAngle, expected, 1e-4);
  rt.RunFor(1.0f);
  EXPECT_GT(raised, 0);
  EXPECT_EQ(controller->planes.size(), 1u);
  controller->RecogizedPlaneEvent.Remove(token);

  // Started here so that the Stopped status below shows the effect of destroying the controller.
  phone.location().Start();
  rt.Destroy(controller->gameObject());
  rt.Step(0.02f);
  EXPECT_EQ(phone.location().status(), device::LocationServiceStatus::Stopped);
  // The service is a local, so the global pointer must be cleared before it goes out of scope.
  tracking::TrackingService::SetCurrent(nullptr);
  Halvorn::Global::northAngle = 0.0f;
}
