#pragma once
// Ray and segment queries against the colliders of the current Runtime.
//
// A collider takes part while it is enabled on an active object and not
// marked for destruction, and only when its object's layer bit is set in the
// layer mask (by default every layer but "Ignore Raycast"). Each query costs
// one shape test per listed collider and allocates nothing. Main thread only.

#include <limits>

#include "Layers.h"
#include "Ray.h"
#include "RaycastHit.h"
#include "Vector3.h"

namespace engine {

class Collider;

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Nearest hit within maxDistance of the ray's origin. On a miss returns
  // false and resets `hit` to its empty value.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = LayerMask::kDefaultRaycastLayers);
  // Nearest hit on the segment from start to end, measured from start.
  // A zero-length segment hits nothing.
  static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit,
                       int layerMask = LayerMask::kDefaultRaycastLayers);

 private:
  friend class Collider;
  static void Register(Collider* collider);
  static void Unregister(Collider* collider);
};

}  // namespace engine
