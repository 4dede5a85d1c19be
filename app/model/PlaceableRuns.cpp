#include "model/PlaceableRuns.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "model/Line.h"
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

std::vector<std::vector<Line*>> PlaceableRuns(LinesManager& lines, std::string_view caller) {
  std::vector<std::vector<Line*>> runs;
  int leftOut = 0, firstIndex = 0;
  std::string firstTool;
  int index = 0;
  for (const std::vector<Line*>& run : lines.BuildGroupList()) {
    bool cut = true;  // the next placeable segment starts a new run
    for (Line* line : run) {
      if (IsPlaceable(*line)) {
        if (cut) runs.emplace_back();
        runs.back().push_back(line);
        cut = false;
      } else {
        if (leftOut++ == 0) {
          firstIndex = index;
          firstTool = line->toolName;
        }
        cut = true;
      }
      ++index;
    }
  }
  if (leftOut > 0)
    engine::Log::Warning(std::string(caller) + ": " + std::to_string(leftOut) +
                         " segment(s) with a coordinate that is not a number within " +
                         std::to_string(static_cast<int>(kMaxCoordinate)) + " m left out (first: segment " +
                         std::to_string(firstIndex) + " '" + firstTool + "')");
  return runs;
}

}  // namespace Halvorn
