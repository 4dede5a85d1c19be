#pragma once
// Which way north lies in the plan, for every plan's north arrow: the unit
// plan vector (x, z) for a layout's north angle in degrees, measured
// clockwise from world +z: 0 points along +z, 90 along +x. The image plans
// draw world z up the page, the DXF as its y axis, so the arrow points the
// same way in each. Pure computation.

#include <cmath>
#include <numbers>

#include "room/PlanVec.h"

namespace room {

inline PlanVec PlanNorth(double northDegrees) {
  const double a = northDegrees * std::numbers::pi / 180.0;
  return {std::sin(a), std::cos(a)};
}

}  // namespace room
