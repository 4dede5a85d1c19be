#pragma once
// The ray cast behind every tracking service's hit test: the ray through a
// screen pixel of a camera, and where it meets a set of planes.

#include <vector>

#include "engine/Ray.h"
#include "engine/Vector2.h"
#include "tracking/HitResult.h"
#include "tracking/Plane.h"
#include "tracking/Pose.h"

namespace tracking {

class PlaneRayCast {
 public:
  // The ray from the camera at `pose` through `pixel` of a screen of
  // width x height pixels (origin lower left) with a vertical field of view
  // in degrees; not normalised. A screen of no size gives the view axis.
  static engine::Ray ScreenPointToRay(const Pose& pose, float fieldOfView, int width, int height,
                                      engine::Vector2 pixel);

  // Where `ray` meets the planes, nearest first: each hit lies exactly on
  // its plane, inside its polygon, in front of the ray's origin, and is
  // rotated like the plane's centre pose. An upward-facing plane is not hit
  // from below; a ray parallel to a plane misses it.
  static std::vector<HitResult> Cast(const engine::Ray& ray, const std::vector<const Plane*>& planes);

  // The plane of `planes` that `point` lies on (within `tolerance` metres
  // of it, inside its polygon), the nearest of several; null for none.
  static const Plane* PlaneUnder(engine::Vector3 point, const std::vector<const Plane*>& planes, float tolerance);
};

}  // namespace tracking
