#pragma once
// The floors of a plan's rooms, and the rule every plan places a wall's
// dimension line by: outside its room, unless the line there would run over
// a neighbouring room's floor (rooms a wall apart); then inside its own
// room. The image plans and the DXF both ask here (each at its own distance
// from the wall: paper and model space differ). Whether a point lies on a
// floor is decided by room::PlanFloorRing; a ring is looked at only when the
// point lies in its bounding box. Values only; no failure cases.

#include <vector>

#include "room/PlanVec.h"

namespace room {

class PlanFloors {
 public:
  // Where along a line it is checked against the floors.
  static constexpr double kProbes[] = {0.2, 0.5, 0.8};

  // A room's floor ring; `owner` is the caller's number for the room.
  void Add(std::vector<PlanVec> ring, int owner);
  // On the floor of a room other than `except`'s (-1: of any).
  bool OnFloor(PlanVec p, int except = -1) const;
  // Whether the line from a to b, moved by `shift`, runs over the floor of
  // a room other than `own`'s at any of kProbes along it.
  bool LineOverNeighbour(PlanVec a, PlanVec b, PlanVec shift, int own) const;

 private:
  struct Floor {
    std::vector<PlanVec> ring;
    int owner;
    double minX, minZ, maxX, maxZ;
  };
  std::vector<Floor> floors_;
};

}  // namespace room
