#pragma once
// Room quantities of a layout's segments, run by run.
//
// Runs are consecutive segments sharing a group number, in collection order
// (the runs the 3D model and the 2D plan draw). A run is closed by the 3D
// model's rule (LayoutDraw3D::isClosed: three segments or more, last end
// within 0.1 m of the first start). For a closed run:
//   area        the floor polygon of the segments' start points, by the
//               shoelace rule, which the floor covers: a stub measured out and
//               back adds nothing, two rooms meeting at a corner add up;
//   perimeter   the sum of the measured segment lengths;
//   wallSurface the length of the solid wall lines (walls and the openings
//               in them, not glass walls, railings or unknown tools) times
//               the wall height, less every opening's width times the height
//               the 3D model gives it;
//   volume      area times the wall height.
// An open run has its total length only. Segments with a coordinate that is
// not a number within reach are left out, cutting their run, with one log
// line (Halvorn::PlaceableRuns, as in the plan and the model). Pure
// function; no state.

#include <vector>

#include "quantities/RoomQuantities.h"

class Line;

namespace quantities {

struct WallDimensions {
  double height = 0.0;     // storey height, metres
  double thickness = 0.0;  // wall thickness, metres
  // The 3D model's own (LayoutDraw3D's defaults, which the scenes keep).
  static WallDimensions OfModel();
};

class LayoutQuantities {
 public:
  static std::vector<RoomQuantities> Compute(const std::vector<const Line*>& lines, WallDimensions walls);
  // Shoelace area of a ring (positive when counter-clockwise with x right, z up).
  static double SignedArea(const std::vector<PlanXZ>& ring);
};

}  // namespace quantities
