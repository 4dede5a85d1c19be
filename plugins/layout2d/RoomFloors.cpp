#include "layout2d/RoomFloors.h"

#include <algorithm>

#include "room/PlanFloorRing.h"

namespace layout2d {

RoomFloors::RoomFloors(const std::vector<PlanRun>& runs) {
  for (const PlanRun& run : runs) {
    if (!run.closed() || run.points().size() < 3) continue;
    Floor f{&run, run.points()[0].x, run.points()[0].y, run.points()[0].x, run.points()[0].y, {}};
    for (Vec2 p : run.points()) {
      f.ring.push_back({p.x, p.y});
      f.minX = std::min(f.minX, p.x);
      f.minY = std::min(f.minY, p.y);
      f.maxX = std::max(f.maxX, p.x);
      f.maxY = std::max(f.maxY, p.y);
    }
    floors_.push_back(f);
  }
}

bool RoomFloors::OnFloor(Vec2 p, const PlanRun* except) const {
  for (const Floor& f : floors_) {
    if (f.run == except || p.x < f.minX || p.x > f.maxX || p.y < f.minY || p.y > f.maxY) continue;
    if (room::PlanFloorRing::SignedDistance(f.ring, {p.x, p.y}) > 0.0) return true;
  }
  return false;
}

}  // namespace layout2d
