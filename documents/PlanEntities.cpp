#include "documents/PlanEntities.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "layout2d/PlanRun.h"
#include "quantities/SunlightAnalysis.h"
#include "room/PlanSymbolShapes.h"
#include "room/PlanWallBands.h"
#include "room/RoomModel.h"
#include "quantities/TextFormat.h"

namespace documents {
namespace {

using quantities::PartKind;
using quantities::RoomQuantities;
using quantities::RunSegment;
using engine::DoorKind;

constexpr double kDeg = 180.0 / std::numbers::pi;

// The layout file's coordinates are floats: 3.4, not 3.4000000953674316.
PlanXY Of(quantities::PlanXZ p) {
  using quantities::TextFormat;
  return {TextFormat::FloatDecimal(static_cast<float>(p.x)), TextFormat::FloatDecimal(static_cast<float>(p.z))};
}
PlanXY Add(PlanXY p, PlanXY d, double k) { return {p.x + d.x * k, p.y + d.y * k}; }
double AngleOf(PlanXY d) { return std::atan2(d.y, d.x) * kDeg; }

PlanXY XY(room::PlanVec p) { return {p.x, p.z}; }

// A wall's frame in the plan: its centre line from a to b (where the room
// model stands it: outside a closed run's measured line, on an open one),
// unit direction, unit normal into the room, and the model's wall itself.
struct Frame {
  PlanXY a, b, along, inward;
  double length = 0.0;
  const room::Wall* wall = nullptr;
  const room::Opening* opening = nullptr;
};

Frame FrameOf(const room::RoomModel& model, size_t k) {
  const room::Wall& w = model.walls()[k];
  Frame f{XY(w.centreA()), XY(w.centreB()), XY(w.u), XY(w.inward), w.planLength(), &w, model.OpeningOf(k)};
  return f;
}

// The room model of the report's runs, at the layout file's float coordinates.
room::RoomModel ModelOf(const quantities::Report& report) {
  std::vector<std::vector<room::SegmentInput>> runs;
  for (const RoomQuantities& r : report.rooms) {
    std::vector<room::SegmentInput>& run = runs.emplace_back();
    for (const RunSegment& s : r.segments) {
      const PlanXY a = Of(s.a), b = Of(s.b);
      run.push_back({s.tool, {a.x, a.y}, {b.x, b.y}, s.length});
    }
  }
  return room::RoomModel::Build(runs, {report.walls.height, report.walls.thickness});
}

// The bands of walls, glass walls and railings, as every plan draws them
// (room::PlanWallBands): polylines along the centre lines, as wide as the
// wall, half and a quarter as wide.
void Bands(const room::RoomModel& model, double thickness, PlanEntities& out) {
  const struct {
    engine::ToolFamily family;
    const char* layer;
    double width;
  } kinds[] = {{engine::ToolFamily::Wall, PlanEntities::kWalls, thickness},
               {engine::ToolFamily::GlassWall, PlanEntities::kGlassWalls, thickness / 2},
               {engine::ToolFamily::Railing, PlanEntities::kRailings, thickness / 4}};
  for (const auto& kind : kinds)
    for (const room::PlanWallBand& band : room::PlanWallBands::Of(model, kind.family)) {
      CadPolyline p{kind.layer, {}, band.closed, kind.width};
      for (room::PlanVec q : band.points) p.points.push_back(XY(q));
      out.polylines.push_back(std::move(p));
    }
}

// An opening's symbol as the room model describes it for every plan
// (room::PlanSymbolShapes), in CAD entities on the tool's layer: its lines,
// each leaf from its hinge to its tip with its swing arc, and each sliding
// leaf by its centre line. Fills are the image plans' own.
void Opening(const room::RoomModel& model, size_t wall, PlanEntities& out) {
  using Shapes = room::PlanSymbolShapes;
  const Shapes shapes = Shapes::Of(model, wall);
  const std::string layer(model.walls()[wall].traits->layer);
  for (const Shapes::Line& l : shapes.lines) out.lines.push_back({layer, XY(l.a), XY(l.b)});
  for (const Shapes::Leaf& leaf : shapes.leaves) out.lines.push_back({layer, XY(leaf.hinge), XY(leaf.tip)});
  for (const Shapes::Arc& a : shapes.arcs) {
    // The quarter turn between the closed and the open leaf, counter-clockwise.
    const double open = AngleOf(XY(a.open)), shut = AngleOf(XY(a.closed));
    const double sweep = std::remainder(open - shut, 360.0);
    out.arcs.push_back({layer, XY(a.centre), a.radius, sweep > 0 ? shut : open, sweep > 0 ? open : shut});
  }
  for (const Shapes::Slider& slider : shapes.sliders) out.lines.push_back({layer, XY(slider.a), XY(slider.b)});
}

// The segment as measured, from its two ends, its dimension line beside
// the wall's outer face.
void Dimension(const Frame& f, const RunSegment& s, double thickness, PlanEntities& out) {
  const PlanXY a = Of(s.a), b = Of(s.b);
  const PlanXY measured{(a.x + b.x) / 2, (a.y + b.y) / 2}, centre{(f.a.x + f.b.x) / 2, (f.a.y + f.b.y) / 2};
  // How far outside the measured line the wall's centre stands, then past its face.
  const double outside = -((centre.x - measured.x) * f.inward.x + (centre.y - measured.y) * f.inward.y);
  const double offset = outside + thickness / 2 + PlanEntities::kDimensionGap;
  out.dimensions.push_back({PlanEntities::kDimensions, a, b, Add(measured, f.inward, -offset), s.length});
}

// Where a room's name and area go: its visual centre; the vertices' mean for a ring without area.
PlanXY Middle(const RoomQuantities& room) {
  double twice = 0, mx = 0, my = 0;
  std::vector<layout2d::Vec2> ring;
  for (const RunSegment& s : room.segments) {
    twice += s.a.x * s.b.z - s.b.x * s.a.z;
    mx += s.a.x;
    my += s.a.z;
    ring.push_back({s.a.x, s.a.z});
  }
  const double count = static_cast<double>(room.segments.size());
  if (std::abs(twice) < 1e-9) return {mx / count, my / count};
  // The inside point farthest from the walls, as the 2D plan puts its label:
  // the centroid of a U-shaped room lies in its courtyard.
  const layout2d::Vec2 c = layout2d::PlanRun::VisualCentre(ring, layout2d::PlanRun::kLabelPrecision);
  return {c.x, c.y};
}

void NorthArrow(const PlanEntities& drawn, double northAngle, PlanEntities& out) {
  double maxX = 0, maxY = 0;
  bool any = false;
  auto grow = [&](PlanXY p) {
    maxX = any ? std::max(maxX, p.x) : p.x;
    maxY = any ? std::max(maxY, p.y) : p.y;
    any = true;
  };
  for (const CadPolyline& p : drawn.polylines)
    for (PlanXY q : p.points) grow(q);
  for (const CadLine& l : drawn.lines) grow(l.a), grow(l.b);
  const double L = PlanEntities::kNorthLength;
  const PlanXY centre{maxX + L, maxY + L};
  const double a = northAngle / kDeg;
  const PlanXY north{std::sin(a), std::cos(a)}, side{north.y, -north.x};
  const PlanXY tail = Add(centre, north, -L / 2), tip = Add(centre, north, L / 2);
  out.lines.push_back({PlanEntities::kNorth, tail, tip});
  out.lines.push_back({PlanEntities::kNorth, tip, Add(Add(tip, north, -L / 4), side, L / 8)});
  out.lines.push_back({PlanEntities::kNorth, tip, Add(Add(tip, north, -L / 4), side, -L / 8)});
  out.texts.push_back({PlanEntities::kNorth, "北", Add(tip, north, L / 4), PlanEntities::kRoomNameHeight, 0.0});
}

}  // namespace

std::vector<std::string> PlanEntities::Layers() {
  return {kWalls, kGlassWalls, kRailings, kDoors, kWindows, kDimensions, kRooms, kNorth};
}

std::string PlanEntities::RunName(const quantities::Report& report, int number) { return report.RunName(number); }

PlanEntities PlanEntities::Of(const quantities::Report& report) {
  PlanEntities out;
  const double t = report.walls.thickness;
  const room::RoomModel model = ModelOf(report);
  Bands(model, t, out);
  size_t firstWall = 0;
  for (const RoomQuantities& room : report.rooms) {
    for (size_t i = 0; i < room.segments.size(); ++i) {
      const Frame f = FrameOf(model, firstWall + i);
      if (!f.wall->hasDirection()) continue;
      const RunSegment& s = room.segments[i];
      if (f.opening) Opening(model, firstWall + i, out);
      Dimension(f, s, t, out);
    }
    firstWall += room.segments.size();
    if (!room.closed || room.segments.empty()) continue;
    const PlanXY middle = Middle(room);
    out.texts.push_back({kRooms, RunName(report, room.number), Add(middle, {0, 1}, kRoomNameHeight * 0.7), kRoomNameHeight, 0});
    out.texts.push_back({kRooms, quantities::TextFormat::Fixed(room.area, 2) + " m²",
                         Add(middle, {0, 1}, -kRoomAreaHeight * 0.9), kRoomAreaHeight, 0});
  }
  NorthArrow(out, report.header.angle, out);
  return out;
}

}  // namespace documents
