#include "quantities/LayoutQuantities.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/RunClosure.h"
#include "model/Line.h"
#include "model/PlaceableRuns.h"
#include "room/RoomParts.h"

namespace quantities {
namespace {

// Consecutive segments with one group number, in order, without the
// segments no view can place (Halvorn::PlaceableRuns: a run is cut there).
std::vector<std::vector<const Line*>> SplitRuns(const std::vector<const Line*>& lines) {
  std::vector<std::vector<const Line*>> runs;
  for (const Line* line : lines) {
    if (!line) continue;
    if (runs.empty() || runs.back().front()->groupID != line->groupID) runs.emplace_back();
    runs.back().push_back(line);
  }
  return Halvorn::PlaceableRuns(runs, "quantities");
}

RoomQuantities Measure(const std::vector<const Line*>& run, int number, WallDimensions walls) {
  RoomQuantities room;
  room.number = number;
  room.groupID = run.front()->groupID;
  const engine::Vector3 first = run.front()->GetStart(), last = run.back()->GetEnd();
  room.closed = engine::RunClosure::Closes(run.size(), first.x, first.z, last.x, last.z);

  std::vector<PlanXZ> ring;
  double solidWallLength = 0.0;
  for (size_t i = 0; i < run.size(); ++i) {
    const Line& line = *run[i];
    RunSegment s;
    s.tool = line.toolName;
    s.cls = ToolClass::Of(line.toolName);
    s.a = {line.GetStart().x, line.GetStart().z};
    s.b = {line.GetEnd().x, line.GetEnd().z};
    s.length = line.Length();
    ring.push_back(s.a);
    const int k = static_cast<int>(s.cls.kind);
    room.lengthByKind[k] += s.length;
    room.countByKind[k] += 1;
    room.length += s.length;
    if (s.cls.isSolidWallLine()) solidWallLength += s.length;
    if (s.cls.isOpening()) {
      OpeningQuantity o;
      o.number = static_cast<int>(room.openings.size()) + 1;
      o.segment = static_cast<int>(i);
      o.tool = s.tool;
      o.cls = s.cls;
      o.width = s.length;
      o.sill = s.cls.sill;
      o.height = s.cls.top - s.cls.sill;
      o.area = o.width * o.height;
      room.openings.push_back(o);
    }
    room.segments.push_back(std::move(s));
  }
  if (room.closed) {
    room.perimeter = room.length;
    room.area = std::fabs(LayoutQuantities::SignedArea(ring));
    double openingArea = 0.0;
    for (const OpeningQuantity& o : room.openings) openingArea += o.area;
    room.wallSurface = solidWallLength * walls.height - openingArea;
    room.volume = room.area * walls.height;
  }
  return room;
}

}  // namespace

WallDimensions WallDimensions::OfModel() {
  return {ToolClass::Decimal(room::Dimensions::kDefaultHeight), ToolClass::Decimal(room::Dimensions::kDefaultThickness)};
}

double LayoutQuantities::SignedArea(const std::vector<PlanXZ>& ring) {
  double sum = 0.0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const PlanXZ& p = ring[i];
    const PlanXZ& q = ring[(i + 1) % ring.size()];
    sum += p.x * q.z - q.x * p.z;
  }
  return sum * 0.5;
}

std::vector<RoomQuantities> LayoutQuantities::Compute(const std::vector<const Line*>& lines, WallDimensions walls) {
  std::vector<RoomQuantities> rooms;
  int number = 0;
  for (const auto& run : SplitRuns(lines)) rooms.push_back(Measure(run, ++number, walls));
  return rooms;
}

}  // namespace quantities
