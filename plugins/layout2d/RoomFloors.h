#pragma once
// The floors of a plan's closed runs, for asking whether a plan point
// (metres) lies on a room's floor: a dimension line must not run through a
// neighbouring room, nor the length table cover one. Each ring is looked at
// only when the point lies in its bounding box. Values only.

#include <vector>

#include "layout2d/PlanRun.h"
#include "layout2d/Vec2.h"
#include "room/PlanVec.h"

namespace layout2d {

class RoomFloors {
 public:
  explicit RoomFloors(const std::vector<PlanRun>& runs);

  // On the floor of a closed run other than `except` (null: of any).
  bool OnFloor(Vec2 plan, const PlanRun* except = nullptr) const;

 private:
  struct Floor {
    const PlanRun* run;
    double minX, minY, maxX, maxY;
    std::vector<room::PlanVec> ring;  // the run's points, as every plan asks of a floor (room::PlanFloorRing)
  };
  std::vector<Floor> floors_;
};

}  // namespace layout2d
