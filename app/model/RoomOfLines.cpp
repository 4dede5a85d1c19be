/*
 * Turns runs of measured segments into the input of room::RoomModel::Build. The RoomOfLines
 * overloads first pass their segments through PlaceableRuns; the RoomOfRuns overloads take the
 * runs as given and go straight to the shared Build template.
 */
#include "model/RoomOfLines.h"

#include "model/LinesManager.h"
#include "model/PlaceableRuns.h"

namespace Halvorn {
namespace {

template <class LinePtr>
room::RoomModel Build(const std::vector<std::vector<LinePtr>>& runs, room::Dimensions dimensions) {
  std::vector<std::vector<room::SegmentInput>> input;
  input.reserve(runs.size());
  for (const auto& run : runs) {
    std::vector<room::SegmentInput>& segments = input.emplace_back();
    segments.reserve(run.size());
    for (const Line* line : run) {
      const engine::Vector3 s = line->GetStart(), e = line->GetEnd();
      // The plan uses x and z only; the length comes from the segment itself instead of being
      // worked out from the two ends.
      segments.push_back({line->toolName, {s.x, s.z}, {e.x, e.z}, static_cast<double>(line->Length())});
    }
  }
  return room::RoomModel::Build(input, dimensions);
}

}  // namespace

room::RoomModel RoomOfLines(const std::vector<const Line*>& lines, room::Dimensions dimensions,
                            std::string_view caller) {
  // Consecutive segments with one group number, as LinesManager::BuildGroupList cuts them.
  std::vector<std::vector<const Line*>> runs;
  for (const Line* line : lines) {
    if (!line) continue;
    // Only neighbours are compared, so group numbers 1, 1, 2, 1 give three runs. A new run gets
    // its segment at once, which keeps back().front() valid.
    if (runs.empty() || runs.back().front()->groupID != line->groupID) runs.emplace_back();
    runs.back().push_back(line);
  }
  return Build(PlaceableRuns(runs, caller), dimensions);
}

room::RoomModel RoomOfRuns(const std::vector<std::vector<Line*>>& runs, room::Dimensions dimensions) {
  return Build(runs, dimensions);
}

room::RoomModel RoomOfRuns(const std::vector<std::vector<const Line*>>& runs, room::Dimensions dimensions) {
  return Build(runs, dimensions);
}

room::RoomModel RoomOfLines(LinesManager& lines, room::Dimensions dimensions, std::string_view caller) {
  return Build(PlaceableRuns(lines, caller), dimensions);
}

}  // namespace Halvorn
