#pragma once
// A half-line in world space: origin plus a unit direction. The two-argument
// constructor normalises the direction; a zero direction stays zero, and a
// ray with a zero direction hits nothing.

#include "Vector3.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};

  constexpr Ray() = default;
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

  // The point `distance` metres along the ray.
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
