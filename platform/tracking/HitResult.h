#pragma once
// One intersection of a hit-test ray with a plane.

#include "tracking/Plane.h"
#include "tracking/Pose.h"

namespace tracking {

struct HitResult {
  // Hit point, rotated like the plane's centre pose (local +Y = plane normal).
  Pose pose;
  // Metres from the camera position to the hit point along the ray.
  float distance = 0.0f;
  // The plane that was hit; owned by the service (see Plane.h). Never null
  // for results of the simulated service, but callers that want a plane
  // should still check, as other trackables may come later.
  const Plane* plane = nullptr;
};

}  // namespace tracking
