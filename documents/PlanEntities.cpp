#include "documents/PlanEntities.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "quantities/SunlightAnalysis.h"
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

const char* LayerOfBand(PartKind kind) {
  switch (kind) {
    case PartKind::Wall: return PlanEntities::kWalls;
    case PartKind::GlassWall: return PlanEntities::kGlassWalls;
    case PartKind::Railing: return PlanEntities::kRailings;
    case PartKind::DoorOpening:
    case PartKind::Door:
    case PartKind::Window:
    case PartKind::FrenchWindow:
    case PartKind::Floor:
    case PartKind::Unknown: return nullptr;
  }
  return nullptr;
}

double WidthOfBand(PartKind kind, double thickness) {
  if (kind == PartKind::GlassWall) return thickness / 2;
  if (kind == PartKind::Railing) return thickness / 4;
  return thickness;
}

// Consecutive segments of one band kind as polylines along the walls'
// centre lines, bending where the room model's joints meet; a closed run
// of one kind only is one closed polyline, and a stretch across the run's
// end joins up.
void Bands(const RoomQuantities& room, const room::RoomModel& model, size_t firstWall,
           const std::vector<std::optional<room::PlanVec>>& jointBefore, double thickness, PlanEntities& out) {
  const size_t n = room.segments.size();
  if (n == 0) return;
  auto kind = [&](size_t i) { return room.segments[i % n].cls.kind; };
  auto wall = [&](size_t i) -> const room::Wall& { return model.walls()[firstWall + i % n]; };
  // The point where wall i begins, bent round the joint with the wall before it.
  auto corner = [&](size_t i) {
    const std::optional<room::PlanVec>& j = jointBefore[firstWall + i % n];
    return XY(j ? *j : wall(i).centreA());
  };
  const bool uniform = std::all_of(room.segments.begin(), room.segments.end(),
                                   [&](const RunSegment& s) { return s.cls.kind == kind(0); });
  if (uniform && room.closed) {
    const char* layer = LayerOfBand(kind(0));
    if (!layer) return;
    CadPolyline p{layer, {}, true, WidthOfBand(kind(0), thickness)};
    for (size_t i = 0; i < n; ++i) p.points.push_back(corner(i));
    out.polylines.push_back(std::move(p));
    return;
  }
  // Start where a stretch begins: after a change of kind (closed runs wrap).
  size_t start = 0;
  if (room.closed && !uniform)
    while (kind(start) == kind(start + n - 1)) ++start;
  for (size_t k = 0; k < n;) {
    const size_t i = (start + k) % n;
    const PartKind stretchKind = kind(i);
    size_t end = k + 1;
    while (end < n && kind(start + end) == stretchKind) ++end;
    if (const char* layer = LayerOfBand(stretchKind)) {
      CadPolyline p{layer, {XY(wall(i).centreA())}, false, WidthOfBand(stretchKind, thickness)};
      for (size_t j = k + 1; j < end; ++j) p.points.push_back(corner(start + j));
      p.points.push_back(XY(wall(start + end - 1).centreB()));
      out.polylines.push_back(std::move(p));
    }
    k = end;
  }
}

void Jambs(const Frame& f, double thickness, const char* layer, PlanEntities& out) {
  for (PlanXY p : {f.a, f.b})
    out.lines.push_back({layer, Add(p, f.inward, thickness / 2), Add(p, f.inward, -thickness / 2)});
}

// A leaf hinged at `hinge`, standing into the room, closing towards `closesTo`.
void SwingingLeaf(PlanXY hinge, PlanXY closesTo, PlanXY inward, double length, PlanEntities& out) {
  const PlanXY tip = Add(hinge, inward, length);
  out.lines.push_back({PlanEntities::kDoors, hinge, tip});
  const double open = AngleOf(inward);
  const double shut = AngleOf({closesTo.x - hinge.x, closesTo.y - hinge.y});
  // The quarter turn between the two, counter-clockwise.
  const double sweep = std::remainder(open - shut, 360.0);
  CadArc arc{PlanEntities::kDoors, hinge, length, sweep > 0 ? shut : open, sweep > 0 ? open : shut};
  out.arcs.push_back(arc);
}

void Door(const std::string& tool, const Frame& f, double thickness, PlanEntities& out) {
  Jambs(f, thickness, PlanEntities::kDoors, out);
  // Leaves hinge where the room model hinges them (the measured end, on the
  // inner face) and swing into the room, as in the PNG, PDF and SVG plans.
  const PlanXY hinge = XY(f.opening->hinge), strike = XY(f.opening->strike), swing = XY(f.opening->swing);
  switch (engine::ToolTraits::Of(tool).door) {
    case DoorKind::Single: SwingingLeaf(hinge, strike, swing, f.length, out); break;
    case DoorKind::Double:
      SwingingLeaf(hinge, strike, swing, f.length / 2, out);
      SwingingLeaf(strike, hinge, swing, f.length / 2, out);
      break;
    case DoorKind::Sliding: {
      const double leaf = f.length * 0.55, d = thickness / 4;
      out.lines.push_back({PlanEntities::kDoors, Add(f.a, f.inward, d), Add(Add(f.a, f.along, leaf), f.inward, d)});
      out.lines.push_back({PlanEntities::kDoors, Add(f.b, f.inward, -d), Add(Add(f.b, f.along, -leaf), f.inward, -d)});
      break;
    }
    case DoorKind::Rolling: out.lines.push_back({PlanEntities::kDoors, f.a, f.b}); break;
    case DoorKind::Opening:
    case DoorKind::None: break;  // the jambs only
  }
}

void Window(const Frame& f, double thickness, PlanEntities& out) {
  Jambs(f, thickness, PlanEntities::kWindows, out);
  for (double d : {-thickness / 2, 0.0, thickness / 2})
    out.lines.push_back({PlanEntities::kWindows, Add(f.a, f.inward, d), Add(f.b, f.inward, d)});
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

// The area-weighted centre of the room's ring; the vertices' mean for a ring without area.
PlanXY Middle(const RoomQuantities& room) {
  double cx = 0, cy = 0, twice = 0, mx = 0, my = 0;
  for (const RunSegment& s : room.segments) {
    const double cross = s.a.x * s.b.z - s.b.x * s.a.z;
    twice += cross;
    cx += (s.a.x + s.b.x) * cross;
    cy += (s.a.z + s.b.z) * cross;
    mx += s.a.x;
    my += s.a.z;
  }
  const double count = static_cast<double>(room.segments.size());
  if (std::abs(twice) < 1e-9) return {mx / count, my / count};
  return {cx / (3 * twice), cy / (3 * twice)};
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
  std::vector<std::optional<room::PlanVec>> jointBefore(model.walls().size());
  for (const room::Joint& j : model.joints()) jointBefore[j.after] = j.centre;
  size_t firstWall = 0;
  for (const RoomQuantities& room : report.rooms) {
    Bands(room, model, firstWall, jointBefore, t, out);
    for (size_t i = 0; i < room.segments.size(); ++i) {
      const Frame f = FrameOf(model, firstWall + i);
      if (!f.wall->hasDirection()) continue;
      const RunSegment& s = room.segments[i];
      if (f.opening && f.wall->traits->isDoor()) Door(s.tool, f, t, out);
      if (f.opening && !f.wall->traits->isDoor()) Window(f, t, out);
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
