#include "documents/PlanEntities.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "layout2d/LabelSpace.h"
#include "quantities/SunlightAnalysis.h"
#include "room/PlanFloorRing.h"
#include "room/PlanFloors.h"
#include "room/PlanNorth.h"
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
PlanXY FloorPoint(quantities::PlanXZ p) { return Of(p); }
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
// the wall's outer face, or inside where that would run over a neighbour's
// floor (room::PlanFloors; `number`: the run's room, -1 for an open run).
void Dimension(const Frame& f, const RunSegment& s, double thickness, const room::PlanFloors& floors, int number,
               PlanEntities& out) {
  const PlanXY a = Of(s.a), b = Of(s.b);
  const PlanXY measured{(a.x + b.x) / 2, (a.y + b.y) / 2}, centre{(f.a.x + f.b.x) / 2, (f.a.y + f.b.y) / 2};
  // How far outside the measured line the wall's centre stands, then past its face.
  const double outside = -((centre.x - measured.x) * f.inward.x + (centre.y - measured.y) * f.inward.y);
  double offset = -(outside + thickness / 2 + PlanEntities::kDimensionGap);
  // Rooms a wall apart: the line would run through the neighbour's floor,
  // so it goes inside its own room.
  if (floors.LineOverNeighbour({a.x, a.y}, {b.x, b.y}, {f.inward.x * offset, f.inward.y * offset}, number))
    offset = PlanEntities::kDimensionGap;
  const PlanXY line = Add(measured, f.inward, offset);
  const PlanXY away = offset < 0 ? PlanXY{-f.inward.x, -f.inward.y} : f.inward;
  const PlanXY text = Add(line, away, PlanEntities::kDimensionHeight * 0.5 + PlanEntities::kTextGap);
  out.dimensions.push_back({PlanEntities::kDimensions, a, b, line, s.length, text, false});
}

double Upright(double degrees) {
  while (degrees > 90.0 + 1e-9) degrees -= 180.0;
  while (degrees <= -90.0 + 1e-9) degrees += 180.0;
  return degrees;
}

// Moves each dimension text whose place an earlier text (a room's, then
// the dimensions' in order) takes: further off its line, row by row, and
// along it to either side; the first free place wins. A text with no free
// place nearby stays where it was. The texts are filed in a grid over the
// drawing (LabelSpace), so each look is at the texts nearby; a drawing of
// more than kMaxSpread dimensions (tens of thousands of segments, no plan a
// person reads) keeps every text at its line.
constexpr size_t kMaxSpread = 20000;

void SpreadDimensionTexts(PlanEntities& out) {
  if (out.dimensions.empty() || out.dimensions.size() > kMaxSpread) return;
  double minX = out.dimensions[0].a.x, maxX = minX, minY = out.dimensions[0].a.y, maxY = minY;
  for (const CadDimension& d : out.dimensions)
    for (PlanXY p : {d.a, d.b, d.text}) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  const double margin = 5.0;  // metres: room for texts moved out
  layout2d::LabelSpace space({minX - margin, minY - margin, maxX - minX + 2 * margin, maxY - minY + 2 * margin});
  for (const CadText& t : out.texts)
    space.Take(PlanEntities::TextBox(t.text, t.centre, t.height, t.angle), layout2d::LabelSpace::Kind::Text);
  const double h = PlanEntities::kDimensionHeight;
  for (CadDimension& d : out.dimensions) {
    const std::string text = quantities::TextFormat::Fixed(d.length, 2);
    const double len = std::hypot(d.b.x - d.a.x, d.b.y - d.a.y);
    const PlanXY u = len > 0 ? PlanXY{(d.b.x - d.a.x) / len, (d.b.y - d.a.y) / len} : PlanXY{1, 0};
    const double off = std::hypot(d.text.x - d.line.x, d.text.y - d.line.y);
    const PlanXY n = off > 0 ? PlanXY{(d.text.x - d.line.x) / off, (d.text.y - d.line.y) / off} : PlanXY{-u.y, u.x};
    const double angle = Upright(AngleOf(u));
    const auto flat = PlanEntities::TextBox(text, d.text, h, 0.0);
    const double width = flat[1].x - flat[0].x;
    std::vector<PlanXY> places;
    for (int row = 0; row <= 6; ++row)
      for (int side = -3; side <= 3; ++side) places.push_back(Add(Add(d.text, n, row * 1.4 * h), u, side * 1.1 * width));
    std::stable_sort(places.begin(), places.end(), [&](PlanXY p, PlanXY q) {
      return std::hypot(p.x - d.text.x, p.y - d.text.y) < std::hypot(q.x - d.text.x, q.y - d.text.y);
    });
    for (const PlanXY& p : places) {
      if (!space.Free(PlanEntities::TextBox(text, p, h, angle))) continue;
      d.textMoved = p.x != d.text.x || p.y != d.text.y;
      d.text = p;
      break;
    }
    space.Take(PlanEntities::TextBox(text, d.text, h, angle), layout2d::LabelSpace::Kind::Text);
  }
}

// Where a room's name and area go: its visual centre; the vertices' mean for a ring without area.
PlanXY Middle(const RoomQuantities& room) {
  double twice = 0, mx = 0, my = 0;
  std::vector<room::PlanVec> ring;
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
  const room::PlanVec c = room::PlanFloorRing::VisualCentre(ring);
  return {c.x, c.z};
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
  const PlanXY north = XY(room::PlanNorth(northAngle)), side{north.y, -north.x};
  const PlanXY tail = Add(centre, north, -L / 2), tip = Add(centre, north, L / 2);
  out.lines.push_back({PlanEntities::kNorth, tail, tip});
  out.lines.push_back({PlanEntities::kNorth, tip, Add(Add(tip, north, -L / 4), side, L / 8)});
  out.lines.push_back({PlanEntities::kNorth, tip, Add(Add(tip, north, -L / 4), side, -L / 8)});
  out.texts.push_back({PlanEntities::kNorth, "北", Add(tip, north, L / 4), PlanEntities::kRoomNameHeight, 0.0});
}

}  // namespace

std::vector<std::string> PlanEntities::Layers() {
  // An entity's layer must be listed here to be declared in the DXF layer table.
  return {kWalls, kGlassWalls, kRailings, kDoors, kWindows, kDimensions, kRooms, kNorth};
}

std::string PlanEntities::RunName(const quantities::Report& report, int number) { return report.RunName(number); }

PlanEntities PlanEntities::Of(const quantities::Report& report) {
  PlanEntities out;
  const double t = report.walls.thickness;
  const room::RoomModel model = ModelOf(report);
  Bands(model, t, out);
  room::PlanFloors floors;
  for (const RoomQuantities& room : report.rooms) {
    if (!room.closed || room.segments.size() < 3) continue;
    std::vector<room::PlanVec> ring;
    for (const RunSegment& s : room.segments) ring.push_back({FloorPoint(s.a).x, FloorPoint(s.a).y});
    floors.Add(std::move(ring), room.number);
  }
  size_t firstWall = 0;
  for (const RoomQuantities& room : report.rooms) {
    for (size_t i = 0; i < room.segments.size(); ++i) {
      const Frame f = FrameOf(model, firstWall + i);
      if (!f.wall->hasDirection()) continue;
      const RunSegment& s = room.segments[i];
      if (f.opening) Opening(model, firstWall + i, out);
      Dimension(f, s, t, floors, room.closed ? room.number : -1, out);
    }
    firstWall += room.segments.size();
    if (!room.closed || room.segments.empty()) continue;
    const PlanXY middle = Middle(room);
    out.texts.push_back({kRooms, RunName(report, room.number), Add(middle, {0, 1}, kRoomNameHeight * 0.7), kRoomNameHeight, 0});
    out.texts.push_back({kRooms, quantities::TextFormat::Fixed(room.area, 2) + " m²",
                         Add(middle, {0, 1}, -kRoomAreaHeight * 0.9), kRoomAreaHeight, 0});
  }
  NorthArrow(out, report.header.angle, out);
  SpreadDimensionTexts(out);
  return out;
}

std::array<layout2d::Vec2, 4> PlanEntities::TextBox(const std::string& text, PlanXY centre, double height,
                                                     double angle) {
  double width = 0.0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) width += 0.8 * height;
    else if ((c & 0xC0) != 0x80) width += height;  // the first byte of a wide character
  }
  const double a = angle / kDeg;
  return layout2d::LabelSpace::Box({centre.x, centre.y}, {std::cos(a), std::sin(a)}, width / 2, height / 2);
}

}  // namespace documents
