/*
 * Collects the floors of the closed runs under owner numbers, so that a query can leave out the
 * run it is asked for.
 */
#include "layout2d/RoomFloors.h"

#include <algorithm>

namespace layout2d {

RoomFloors::RoomFloors(const std::vector<PlanRun>& runs) {
  for (const PlanRun& run : runs) {
    if (!run.closed() || run.points().size() < 3) continue;
    std::vector<room::PlanVec> ring;
    for (Vec2 p : run.points()) ring.push_back({p.x, p.y});
    // The number is taken before the run is appended, so it equals the run's index in owners_.
    floors_.Add(std::move(ring), static_cast<int>(owners_.size()));
    owners_.push_back(&run);
  }
}

// Runs are matched by address, so a copy is not recognised; null, open and too short runs give -1.
int RoomFloors::Owner(const PlanRun* run) const {
  const auto at = std::find(owners_.begin(), owners_.end(), run);
  return run && at != owners_.end() ? static_cast<int>(at - owners_.begin()) : -1;
}

bool RoomFloors::OnFloor(Vec2 p, const PlanRun* except) const { return floors_.OnFloor({p.x, p.y}, Owner(except)); }

bool RoomFloors::OverNeighbour(const PlanRun& run, size_t i, Vec2 shift) const {
  const PlanSegment& s = run.segments()[i];
  return floors_.LineOverNeighbour({s.a.x, s.a.y}, {s.b.x, s.b.y}, {shift.x, shift.y}, Owner(&run));
}

}  // namespace layout2d
