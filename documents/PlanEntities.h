#pragma once
// The floor plan of a report as CAD entities in plan metres (x = world x,
// y = world z, so north lies where the 2D plan draws it), layer by layer:
//   WALLS        the wall bands every plan draws (room::PlanWallBands):
//                consecutive walls of a run as one polyline as wide as the
//                wall, filling the corners where it meets an opening; a
//                run of walls only is one closed polyline
//   GLASS_WALLS  glass walls, likewise, half as wide
//   RAILINGS     railings, likewise, a quarter as wide
//   DOORS        the jambs of every door and opening; single doors a leaf
//                opened a quarter turn into the room with its swing arc,
//                double doors two half leaves and arcs, sliding doors two
//                overlapping leaves, rolling doors a line between the jambs
//   WINDOWS      windows and French windows: jambs and three lines along the wall
//   DIMENSIONS   every segment's length as an aligned dimension beside it,
//                outside the room, or inside where the outside is a
//                neighbouring room's floor (the CAD program measures and
//                draws it); a text whose place another text takes moves
//                further off its line or along it, so no two texts overlap
//   ROOMS        each closed run's name (RunName) and area ("48.00 m²") at its middle
//   NORTH        an arrow pointing north and "北" at its tip, beside the plan
// Texts are UTF-8 here; the writer escapes them. A value; built from the
// report, no failure cases (an empty layout gives the north arrow only).

#include <array>
#include <string>
#include <vector>

#include "layout2d/Vec2.h"

#include "quantities/Report.h"

namespace documents {

struct PlanXY {
  double x = 0.0;
  double y = 0.0;
};

struct CadPolyline {
  std::string layer;
  std::vector<PlanXY> points;
  bool closed = false;
  double width = 0.0;  // constant width, metres
};

struct CadLine {
  std::string layer;
  PlanXY a, b;
};

struct CadArc {
  std::string layer;
  PlanXY centre;
  double radius = 0.0;
  double startAngle = 0.0;  // degrees, counter-clockwise from +x
  double endAngle = 0.0;    // the arc runs counter-clockwise from start to end
};

// An aligned dimension: it measures from a to b, its line through `line`,
// its text centred at `text`, a little off the line on the line's side, or
// further off when that place was taken (`textMoved`).
struct CadDimension {
  std::string layer;
  PlanXY a, b;
  PlanXY line;
  double length = 0.0;  // as measured (the CAD program measures a to b itself)
  PlanXY text;
  bool textMoved = false;
};

struct CadText {
  std::string layer;
  std::string text;  // UTF-8
  PlanXY centre;     // the text is centred here, horizontally and vertically
  double height = 0.0;
  double angle = 0.0;  // degrees, counter-clockwise
};

struct PlanEntities {
  static constexpr const char* kWalls = "WALLS";
  static constexpr const char* kGlassWalls = "GLASS_WALLS";
  static constexpr const char* kRailings = "RAILINGS";
  static constexpr const char* kDoors = "DOORS";
  static constexpr const char* kWindows = "WINDOWS";
  static constexpr const char* kDimensions = "DIMENSIONS";
  static constexpr const char* kRooms = "ROOMS";
  static constexpr const char* kNorth = "NORTH";
  static std::vector<std::string> Layers();

  static constexpr double kDimensionHeight = 0.12;  // metres
  static constexpr double kDimensionGap = 0.15;     // from the wall face to the text's middle
  static constexpr double kRoomNameHeight = 0.25;
  static constexpr double kRoomAreaHeight = 0.18;
  static constexpr double kNorthLength = 1.0;
  static constexpr double kTextGap = 0.03;  // from a dimension line to its text

  // The box a text takes, its width estimated from its characters with room
  // for the wider CAD fonts: a digit 0.8 of its height, a Chinese character
  // its height.
  static std::array<layout2d::Vec2, 4> TextBox(const std::string& text, PlanXY centre, double height, double angle);

  std::vector<CadPolyline> polylines;
  std::vector<CadLine> lines;
  std::vector<CadArc> arcs;
  std::vector<CadText> texts;
  std::vector<CadDimension> dimensions;

  static PlanEntities Of(const quantities::Report& report);
  // What run `number` is called in every document: a layout of one room
  // by the layout's name (样板间, 客厅), else a room 房间N; an open run 线段N.
  static std::string RunName(const quantities::Report& report, int number);
};

}  // namespace documents
