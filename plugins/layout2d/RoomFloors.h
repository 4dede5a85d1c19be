#pragma once
// The floors of a plan's closed runs (room::PlanFloors), for asking whether
// a plan point (metres) lies on a room's floor: a dimension line must not
// run through a neighbouring room, nor the length table cover one. Values
// only; the runs are borrowed and must outlive it.

#include <vector>

#include "layout2d/PlanRun.h"
#include "layout2d/Vec2.h"
#include "room/PlanFloors.h"

namespace layout2d {

class RoomFloors {
 public:
  explicit RoomFloors(const std::vector<PlanRun>& runs);

  // On the floor of a closed run other than `except` (null: of any).
  bool OnFloor(Vec2 plan, const PlanRun* except = nullptr) const;
  // Whether segment i of `run`, moved by `shift` (plan metres), runs over
  // another run's floor (room::PlanFloors::LineOverNeighbour).
  bool OverNeighbour(const PlanRun& run, size_t i, Vec2 shift) const;

 private:
  int Owner(const PlanRun* run) const;  // -1 for none
  std::vector<const PlanRun*> owners_;  // the floors' runs, by owner number
  room::PlanFloors floors_;
};

}  // namespace layout2d
