#pragma once
// What a finger on the plan means: the corner or segment it picks, and
// where a dragged corner snaps. Distances are plan metres (the caller turns
// its touch tolerance in screen pixels into metres).

#include <vector>

#include "model/PlanSegment.h"

struct PlanPickResult {
  enum class Kind { None, Corner, Segment } kind = Kind::None;
  int segment = -1;        // Segment: its index
  engine::Vector3 corner;  // Corner: the point
};

class PlanPick {
 public:
  // Corners first (within reach), then the segment nearest to p (within reach).
  static PlanPickResult At(const std::vector<PlanSegment>& plan, const std::vector<engine::Vector3>& corners,
                           engine::Vector3 p, double reach);
  // Where corner `moving`, dragged to `to`, settles: onto another corner
  // within reach; else onto the lines on which a wall meeting it stands at
  // a right angle to the wall beyond its far corner (both, where both are
  // within reach); else where it was dragged.
  static engine::Vector3 Snap(const std::vector<PlanSegment>& plan, const std::vector<engine::Vector3>& corners,
                              engine::Vector3 moving, engine::Vector3 to, double reach);
};
