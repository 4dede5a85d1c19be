#pragma once
// The bands a plan draws along the walls of a room model, described once
// in plan metres: the Cairo plan (PNG, PDF, SVG, the browser's canvas)
// strokes each band as a line as wide as the wall, and the DXF writes each
// as a polyline of that width, so the walls stand in the same place in both.
//
// A band is a stretch of consecutive wall lines of one family along their
// centre lines (where the room model stands them), bending at the joints'
// centres so the faces meet in mitres. A closed run of that family only is
// one closed band. Where a wall band meets a line of another kind at a
// corner (a door, a window, a glass wall turning the corner), it runs on
// half a thickness past the joint's centre, so the corner is filled as if
// the wall went round it; bands of other families end at their own lines'
// ends. Lines without a plan direction belong to no band and cut it.
//
// A value; Of() never fails (no walls of the family give no bands).

#include <vector>

#include "engine/ToolTraits.h"
#include "room/RoomModel.h"

namespace room {

struct PlanWallBand {
  std::vector<PlanVec> points;  // centre line, in order
  bool closed = false;
};

struct PlanWallBands {
  // Sharper than this (|sin| of the turn) two lines meet at a corner; below
  // it they run on nearly straight and a band needs no filling there.
  static constexpr double kCornerSine = 0.1;

  static std::vector<PlanWallBand> Of(const RoomModel& model, engine::ToolFamily family);
};

}  // namespace room
