/*
 * Tests both end points of a segment, x, y and z alike, against kMaxCoordinate and words the
 * single warning about those left out. The filtering itself is the header's template, which calls
 * both for the overload taking a LinesManager.
 */
#include "model/PlaceableRuns.h"

#include <cmath>

#include "engine/Log.h"
#include "model/LinesManager.h"

namespace Halvorn {

namespace {

bool Placeable(const engine::Vector3& p) {
  for (const float c : {p.x, p.y, p.z})
    if (!(std::fabs(c) <= kMaxCoordinate)) return false;  // NaN fails too
  return true;
}

}  // namespace

bool IsPlaceable(const Line& line) { return Placeable(line.GetStart()) && Placeable(line.GetEnd()); }

void LogLeftOut(std::string_view caller, int count, int firstIndex, const std::string& firstTool) {
  if (count == 0) return;
  engine::Log::Warning(std::string(caller) + ": " + std::to_string(count) +
                       " segment(s) with a coordinate that is not a number within " +
                       std::to_string(static_cast<int>(kMaxCoordinate)) + " m left out (first: segment " +
                       std::to_string(firstIndex) + " '" + firstTool + "')");
}

// BuildGroupList() refills its one shared list, so a reference to it obtained earlier sees the
// change.
std::vector<std::vector<Line*>> PlaceableRuns(LinesManager& lines, std::string_view caller) {
  return PlaceableRuns(lines.BuildGroupList(), caller);
}

}  // namespace Halvorn
