#pragma once
// A room's floor ring in the plan (its measured corners, in order), and the
// two questions every plan asks of it: how far a point lies inside it, and
// where the room's name and area stand. The image plans and the DXF both
// ask here, so a room's label stands at the same plan point in each, and a
// dimension line is kept off a neighbouring room's floor by the same rule.
// Pure computation; no failure cases.

#include <vector>

#include "room/PlanVec.h"

namespace room {

struct PlanFloorRing {
  // How close to the farthest inside point the label point is found.
  static constexpr double kLabelPrecision = 0.01;  // metres

  // Distance from p to the ring's nearest edge; negative outside (the
  // even-odd rule, so a ring that crosses itself has holes).
  static double SignedDistance(const std::vector<PlanVec>& ring, PlanVec p);

  // Where a room's label stands: its visual centre, the inside point
  // farthest from every edge, to `precision`. Unlike the centroid it lies
  // in the open in an L-shaped or narrow room and inside a U-shaped one.
  // The bounding box's middle for a ring without extent; (0, 0) for none.
  static PlanVec VisualCentre(const std::vector<PlanVec>& ring, double precision = kLabelPrecision);
};

}  // namespace room
