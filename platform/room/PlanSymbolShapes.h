#pragma once
// The plan symbol of one wall line (a door, window, glass wall, railing or
// floor edge; walls themselves are bands drawn by run) described once, in
// plan metres, from the room model: where each line, leaf, swing arc and
// pane lies. The Cairo plan (PNG, PDF, SVG, the browser's canvas) and the
// DXF drawing both draw this description, each in its own strokes, so a
// door hinges on the same side in all of them and a change to a symbol is
// made here once.
//
// A value; Of() never fails (a wall line without a plan direction, or a
// wall, has no shapes).

#include <array>
#include <vector>

#include "room/RoomModel.h"

namespace room {

struct PlanSymbolShapes {
  // How a line is drawn: each backend gives every kind its own pen.
  enum class Stroke { Jamb, Ink, GlassEdge, GlassHair, Shutter, Railing, FloorEdge };
  enum class Fill { Paper, Glass };

  struct Line {
    PlanVec a, b;
    Stroke stroke;
  };
  // A filled strip along the wall line, without outline.
  struct Band {
    std::array<PlanVec, 4> corners;
    Fill fill;
  };
  // A swinging leaf standing open a quarter turn: from its hinge to its
  // tip; its thickness lies towards `side` (the other jamb).
  struct Leaf {
    PlanVec hinge, tip, side;
    bool glass;
  };
  // The leaf's swing: a quarter circle about the hinge from the closed
  // direction to the open one.
  struct Arc {
    PlanVec centre;
    double radius;
    PlanVec closed, open;  // unit directions
  };
  // A sliding leaf: the strip between a and b (its centre line), `halfWidth` either side.
  struct Slider {
    PlanVec a, b;
    double halfWidth;
    bool glass;
  };

  std::vector<Band> bands;  // drawn first
  std::vector<Line> lines;
  std::vector<Leaf> leaves;
  std::vector<Arc> arcs;
  std::vector<Slider> sliders;
  std::vector<PlanVec> posts;  // railing posts

  static constexpr double kRailingPostSpacing = 1.0;  // metres
  static constexpr int kMaxRailingPosts = 500;

  // The symbol of wall line `wall` of the model.
  static PlanSymbolShapes Of(const RoomModel& model, size_t wall);
};

}  // namespace room
