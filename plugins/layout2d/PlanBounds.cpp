/*
 * Grows a box point by point; the first point sets all four sides, since widening the zero
 * defaults would pull in the origin.
 */
#include "layout2d/PlanBounds.h"

#include <algorithm>

namespace layout2d {

void PlanBounds::Add(Vec2 p) {
  if (empty) {
    minX = maxX = p.x;
    minY = maxY = p.y;
    empty = false;
    return;
  }
  minX = std::min(minX, p.x);
  maxX = std::max(maxX, p.x);
  minY = std::min(minY, p.y);
  maxY = std::max(maxY, p.y);
}

void PlanBounds::Expand(double margin) {
  if (empty) return;
  minX -= margin;
  maxX += margin;
  minY -= margin;
  maxY += margin;
}

}  // namespace layout2d
