/*
 * Each frame takes the camera pose and compass heading through two stages: the raw angle feeds the
 * running average, then a stricter pose test decides whether the shared north angle may change.
 * Plane polling runs separately in the physics step and shares no state with this.
 */
#include "ar/WorldARController.h"

#include <cmath>

#include "device/Phone.h"
#include "ar/MeasuringAids.h"
#include "model/Global.h"
#include "tracking/TrackingService.h"

namespace Preview {

void WorldARController::Start() {
  if (device::Phone::HasCurrent()) device::Phone::Current().compass().SetEnabled(true);
}

// Turns the up vector's direction in the x-z plane into 0 to 360 degrees, measured from +z towards
// +x, and subtracts the heading. The result can be negative: up (-1, 0, 0) gives a = -90 and h =
// 270, and a heading of 300 then returns -30.
float WorldARController::RawNorthAngle(const tracking::Pose& pose, float trueHeading) {
  const engine::Vector3 up = pose.up();
  const float a = std::atan2(up.x, up.z) * 180.0f / 3.1415927f;
  const float h = up.x >= 0.0f ? std::fabs(a) : a + 360.0f;
  return h - trueHeading;
}

bool WorldARController::NorthAngleFor(const tracking::Pose& pose, float trueHeading, float& northAngle) {
  if (pose == tracking::Pose::identity()) return false;
  const engine::Vector3 e = pose.rotation.eulerAngles();
  const int x = static_cast<int>(e.x), y = static_cast<int>(e.y), z = static_cast<int>(e.z);
  // The casts drop the fraction, so each test covers a whole degree: z = 0.7 is rejected, z = 1.2
  // passes. On false, northAngle is not written.
  if (x == 270 || y == 180 || z == 0) return false;
  northAngle = RawNorthAngle(pose, trueHeading);
  return true;
}

void WorldARController::Update() {
  if (bCoordCalibrate) return;
  tracking::TrackingService* service = tracking::TrackingService::Current();
  if (!service || !device::Phone::HasCurrent()) return;
  const tracking::Pose pose = service->CameraPose();
  // Returns before the average, so identity poses never count as readings.
  if (pose == tracking::Pose::identity()) return;
  const float heading = device::Phone::Current().compass().trueHeading();
  // Every frame's reading goes into the average; the angle itself changes
  // only on the frames whose pose may set it.
  const float averaged = compassAverage_.Add(RawNorthAngle(pose, heading));
  float angle = 0.0f;
  if (!NorthAngleFor(pose, heading, angle)) return;
  if (Halvorn::Global::bNorthAngleHeld) {
    if (Halvorn::Global::linesManager.Count() > 0) return;
    Halvorn::Global::bNorthAngleHeld = false;  // nothing left that the kept angle belongs to
  }
  // The switch only picks the value here; the average collects readings even while it is off.
  Halvorn::Global::northAngle = MeasuringAids::compassAverage ? averaged : angle;
}

void WorldARController::FixedUpdate() {
  tracking::TrackingService* service = tracking::TrackingService::Current();
  if (!service) {
    planes.clear();
    return;
  }
  service->GetPlanes(planes, tracking::TrackableQuery::All);
  if (!planes.empty() && RecogizedPlaneEvent.Count() > 0) RecogizedPlaneEvent.Invoke();
}

void WorldARController::OnDestroy() {
  if (device::Phone::HasCurrent()) device::Phone::Current().location().Stop();
}

}  // namespace Preview
