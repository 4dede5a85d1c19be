/*
 * Measures a layout in three steps: the segments are cut into placeable runs, one room model is
 * built from those runs, and each run is then measured beside its model run. The model decides
 * whether a run is closed and how large its floor is; lengths, counts and openings are summed here
 * from the segments. Run and model run are paired by position alone, so both must come from the
 * same list.
 */
#include "quantities/LayoutQuantities.h"

#include <cmath>

#include "engine/Log.h"
#include "model/Line.h"
#include "model/PlaceableRuns.h"
#include "model/RoomOfLines.h"
#include "room/RoomParts.h"

namespace quantities {
namespace {

// Consecutive segments with one group number, in order, without the
// segments no view can place (Halvorn::PlaceableRuns: a run is cut there).
std::vector<std::vector<const Line*>> SplitRuns(const std::vector<const Line*>& lines) {
  std::vector<std::vector<const Line*>> runs;
  for (const Line* line : lines) {
    // Skipping a null entry does not cut the run: its neighbours still join when their group
    // numbers match.
    if (!line) continue;
    if (runs.empty() || runs.back().front()->groupID != line->groupID) runs.emplace_back();
    runs.back().push_back(line);
  }
  return Halvorn::PlaceableRuns(runs, "quantities");
}

// The quantities of one run; whether it is a room and its area are the room model's.
RoomQuantities Measure(const std::vector<const Line*>& run, const room::Run& modelRun, int number, WallDimensions walls) {
  RoomQuantities room;
  room.number = number;
  room.groupID = run.front()->groupID;
  room.closed = modelRun.closed;

  double solidWallLength = 0.0;
  for (size_t i = 0; i < run.size(); ++i) {
    const Line& line = *run[i];
    RunSegment s;
    s.tool = line.toolName;
    s.cls = ToolClass::Of(line.toolName);
    s.a = {line.GetStart().x, line.GetStart().z};
    s.b = {line.GetEnd().x, line.GetEnd().z};
    s.length = line.Length();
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
    // Moved last, since the opening above still copies the tool name from s.
    room.segments.push_back(std::move(s));
  }
  if (room.closed) {
    room.perimeter = room.length;
    room.area = modelRun.area;
    double openingArea = 0.0;
    for (const OpeningQuantity& o : room.openings) openingArea += o.area;
    // Openings in solid walls first count at full wall height, then lose their own area: 14 m of
    // solid line at 2.5 m height with one opening of 1 m by 2 m gives 35 - 2 = 33.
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
    // The remainder joins the last point back to the first. The ring (0,0), (2,0), (2,3), (0,3)
    // sums to 12 and gives 6; in reverse order it gives -6, and an empty ring gives 0.
    const PlanXZ& q = ring[(i + 1) % ring.size()];
    sum += p.x * q.z - q.x * p.z;
  }
  return sum * 0.5;
}

std::vector<RoomQuantities> LayoutQuantities::Compute(const std::vector<const Line*>& lines, WallDimensions walls) {
  const std::vector<std::vector<const Line*>> runs = SplitRuns(lines);
  const room::RoomModel model = Halvorn::RoomOfRuns(runs, {walls.height, walls.thickness});
  std::vector<RoomQuantities> rooms;
  int number = 0;
  for (const auto& run : runs) {
    // The model has one run per run given (SplitRuns gives no empty one).
    rooms.push_back(Measure(run, model.runs()[static_cast<size_t>(number)], number + 1, walls));
    ++number;
  }
  return rooms;
}

}  // namespace quantities
