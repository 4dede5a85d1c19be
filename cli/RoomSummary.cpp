/*
 * Computes the length, extent and, for closed runs, the floor area of connected segments in the
 * x-z plane, and prints one line per run. Print takes the groups from the shared collection and
 * passes them to Of, which relies on the segments being in drawing order.
 */
#include "RoomSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/RunClosure.h"
#include "model/Global.h"
#include "model/LinesManager.h"

namespace cli {

RunFigures RoomSummary::Of(const std::vector<Line*>& run) {
  RunFigures f;
  if (run.empty()) return f;
  f.group = run.front()->groupID;
  f.segments = static_cast<int>(run.size());
  const engine::Vector3 first = run.front()->GetStart(), last = run.back()->GetEnd();
  // Closure is judged from the segment count and the gap between the run's first start and last
  // end.
  f.closed = engine::RunClosure::Closes(run.size(), first.x, first.z, last.x, last.z);
  double minX = first.x, maxX = first.x, minZ = first.z, maxZ = first.z, twice = 0.0;
  for (const Line* line : run) {
    const engine::Vector3 a = line->GetStart(), b = line->GetEnd();
    f.length += std::hypot(double(b.x) - a.x, double(b.z) - a.z);
    minX = std::min(minX, double(b.x));
    maxX = std::max(maxX, double(b.x));
    minZ = std::min(minZ, double(b.z));
    maxZ = std::max(maxZ, double(b.z));
    // Shoelace over the starts, relative to the first corner.
    const engine::Vector3 next = line == run.back() ? first : b;
    // A 4 by 3 rectangle from the origin adds 0, 12, 12 and 0, so `twice` is 24 and the area 12.
    // Ending the last segment at the first corner shuts any small gap.
    twice += (double(a.x) - first.x) * (double(next.z) - first.z) - (double(next.x) - first.x) * (double(a.z) - first.z);
  }
  f.sizeX = maxX - minX;
  f.sizeZ = maxZ - minZ;
  // The sum's sign depends on the drawing direction, hence fabs. An open run encloses nothing and
  // keeps the default area.
  if (f.closed) f.area = std::fabs(twice) / 2.0;
  return f;
}

void RoomSummary::Print(std::ostream& out) {
  const auto& groups = Halvorn::Global::linesManager.BuildGroupList();
  out << "Rooms and runs (" << groups.size() << ")\n";
  for (const auto& group : groups) {
    const RunFigures f = Of(group);
    char line[200];
    if (f.closed)
      std::snprintf(line, sizeof line, "  run %d, closed: %.2f m x %.2f m, area %.2f m², perimeter %.2f m (%d segments)\n",
                    f.group, f.sizeX, f.sizeZ, f.area, f.length, f.segments);
    else
      std::snprintf(line, sizeof line, "  run %d, open: %d segments, %.2f m long, spanning %.2f m x %.2f m\n", f.group,
                    f.segments, f.length, f.sizeX, f.sizeZ);
    out << line;
  }
}

}  // namespace cli
