#pragma once
// A named world position: one end of a piece made by the crossing split.

#include <string>

#include "engine/Vector3.h"

struct Point3D {
  std::string name;
  engine::Vector3 v;

  Point3D() = default;
  Point3D(std::string name_, engine::Vector3 v_) : name(std::move(name_)), v(v_) {}
  bool operator==(const Point3D&) const = default;
};
