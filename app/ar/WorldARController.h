#pragma once
// Watches the AR tracking service for planes and keeps the plan's north
// reference: every physics step it asks for all known planes and, while
// there is at least one, raises RecogizedPlaneEvent; every frame it turns
// the camera's orientation and the compass heading into
// Halvorn::Global::northAngle. With the compass average on (MeasuringAids)
// the angle set is the average of every frame's reading so far (see
// CompassAverage); it is set on the same frames as without it. While
// Global::bNorthAngleHeld is set and segments are collected, the angle is
// left as it is (measuring went on from a kept draft). Switches the compass
// on at start and stops the location service when destroyed.

#include <vector>

#include "ar/CompassAverage.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "tracking/Plane.h"
#include "tracking/Pose.h"

namespace Preview {

class WorldARController : public engine::Component {
 public:
  std::vector<const tracking::Plane*> planes;
  engine::Event<> RecogizedPlaneEvent;
  bool bCoordCalibrate = false;  // scene-set: while set, the north angle is left alone

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // The north angle for a camera pose and a true heading; nullopt-like
  // false when this pose leaves the angle unchanged.
  static bool NorthAngleFor(const tracking::Pose& pose, float trueHeading, float& northAngle);
  // The north angle of any pose, whether or not it may set it.
  static float RawNorthAngle(const tracking::Pose& pose, float trueHeading);

 private:
  CompassAverage compassAverage_;
};

}  // namespace Preview
