#pragma once
// What a ray test reports: the world point where the ray enters the shape,
// the surface normal there (unit, world space, facing the ray), the distance
// from the ray's origin and the collider hit. The collider pointer lives as
// long as the collider (see GameObject.h); do not keep a hit across frames.

#include "Vector3.h"

namespace engine {

class Collider;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Collider* collider = nullptr;

  // Transform of the object whose collider was hit; nullptr without a hit.
  Transform* transform() const;
};

}  // namespace engine
