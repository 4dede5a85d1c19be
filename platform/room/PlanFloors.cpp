/*
 * Add stores each ring with a bounding box worked out once, and LineOverNeighbour turns a line
 * into a few probe points that OnFloor tests against the stored floors in turn.
 */
#include "room/PlanFloors.h"

#include <algorithm>

#include "room/PlanFloorRing.h"

namespace room {

void PlanFloors::Add(std::vector<PlanVec> ring, int owner) {
  if (ring.empty()) return;
  Floor f{std::move(ring), owner, 0, 0, 0, 0};
  f.minX = f.maxX = f.ring[0].x;
  f.minZ = f.maxZ = f.ring[0].z;
  for (PlanVec p : f.ring) {
    f.minX = std::min(f.minX, p.x);
    f.minZ = std::min(f.minZ, p.z);
    f.maxX = std::max(f.maxX, p.x);
    f.maxZ = std::max(f.maxZ, p.z);
  }
  floors_.push_back(std::move(f));
}

bool PlanFloors::OnFloor(PlanVec p, int except) const {
  for (const Floor& f : floors_) {
    if (f.owner == except || p.x < f.minX || p.x > f.maxX || p.z < f.minZ || p.z > f.maxZ) continue;
    // Strictly above zero, so a point exactly on a ring's edge is not on that floor.
    if (PlanFloorRing::SignedDistance(f.ring, p) > 0.0) return true;
  }
  return false;
}

bool PlanFloors::LineOverNeighbour(PlanVec a, PlanVec b, PlanVec shift, int own) const {
  for (double t : kProbes)
    if (OnFloor(a + (b - a) * t + shift, own)) return true;
  return false;
}

}  // namespace room
