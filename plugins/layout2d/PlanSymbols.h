#pragma once
// Draws the runs' floors, walls and openings with the usual plan symbols:
//   walls                      filled bands of wall thickness, mitred at corners
//   玻璃隔断墙                 thin double line with glass between
//   门洞                       a gap between two jambs
//   单开门 / 玻璃单开门         one leaf opened a quarter turn to the inside, swing arc
//   双开门 / 玻璃双开门         two half leaves from both jambs, two arcs
//   推拉门 / 玻璃推拉门         two overlapping leaves offset across the wall line
//   卷帘门                     dashed line between the jambs
//   窗                         thin triple line
//   落地窗                     thin outer lines with a glass pane between
//   栏杆                       thin line with posts about every metre
//   地板                       thin floor edge
// A tool the catalog does not know draws nothing (engine::ToolKind). Glass
// leaves and panes are tinted blue. The cairo context is borrowed.

#include <array>
#include <utility>
#include <vector>
#include <cairo.h>

#include "layout2d/PageFit.h"
#include "layout2d/PlanRun.h"
#include "layout2d/PlanStyle.h"
#include "room/RoomModel.h"

namespace layout2d {

struct SegmentFrame;

class PlanSymbols {
 public:
  PlanSymbols(cairo_t* cr, const PageFit& fit, const PlanStyle& style) : cr_(cr), fit_(fit), style_(style) {}

  // The floor of a closed run, filled.
  void Floor(const PlanRun& run);
  // The run's walls as bands (room::PlanWallBands, the bands the DXF
  // draws too): consecutive walls join mitred; a closed run's bands lie
  // outside its measured line.
  void Walls(const PlanRun& run);
  // Every segment that is not a wall, as room::PlanSymbolShapes describes
  // it (the description the DXF draws too).
  void Openings(const PlanRun& run);

 private:
  // The room model of one run, its segments turned back to measuring order.
  static room::RoomModel ModelOf(const PlanRun& run);
  void SwingArc(Vec2 centre, Vec2 from, Vec2 to, double radius);
  void Line(Vec2 p, Vec2 q, double width, Rgb colour);
  // The closed outline of four corners as the current path.
  void Quad(const std::array<Vec2, 4>& corners);
  // A door leaf: filled (glass or paper) and outlined.
  void LeafShape(const std::array<Vec2, 4>& corners, bool glass);

  cairo_t* cr_;
  const PageFit& fit_;
  const PlanStyle& style_;
};

}  // namespace layout2d
