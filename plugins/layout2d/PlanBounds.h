#pragma once
// The bounding box of plan points, in metres; empty until the first Add.

#include "layout2d/Vec2.h"

namespace layout2d {

struct PlanBounds {
  bool empty = true;
  double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;

  void Add(Vec2 p);
  // Grows every side by `margin` metres (no-op when empty).
  void Expand(double margin);
};

}  // namespace layout2d
