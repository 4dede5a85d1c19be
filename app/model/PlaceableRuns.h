#pragma once
// The segments the 2D plan, the 3D model and the room quantities can place,
// one rule for all.
//
// A segment is unplaceable when a coordinate of its start or end is not a
// finite number or lies more than kMaxCoordinate metres from the origin
// (a damaged or hand-edited layout file: an AR session never gets that far,
// and beyond it a float no longer holds a centimetre, while lengths, angles
// and the centring would overflow to infinity or NaN).
//
// PlaceableRuns gives the runs of LinesManager::BuildGroupList() without the
// unplaceable segments; a run is cut where a segment was left out, so that
// nothing bridges the gap (the pieces are open runs). When any segment is
// left out it logs one warning line, naming the caller, the count and the
// first one left out. The returned segments belong to the collection.

#include <string>
#include <string_view>
#include <vector>

#include "model/Line.h"

class LinesManager;

namespace Halvorn {

inline constexpr float kMaxCoordinate = 1e5f;  // metres

bool IsPlaceable(const Line& line);

// The one warning line; nothing when count is 0.
void LogLeftOut(std::string_view caller, int count, int firstIndex, const std::string& firstTool);

// Any runs (of Line* or const Line*), filtered and cut as described above.
template <class LinePtr>
std::vector<std::vector<LinePtr>> PlaceableRuns(const std::vector<std::vector<LinePtr>>& runs,
                                                std::string_view caller) {
  std::vector<std::vector<LinePtr>> out;
  int leftOut = 0, firstIndex = 0, index = 0;
  std::string firstTool;
  for (const std::vector<LinePtr>& run : runs) {
    bool cut = true;  // the next placeable segment starts a new run
    for (LinePtr line : run) {
      if (IsPlaceable(*line)) {
        if (cut) out.emplace_back();
        out.back().push_back(line);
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
  LogLeftOut(caller, leftOut, firstIndex, firstTool);
  return out;
}

std::vector<std::vector<Line*>> PlaceableRuns(LinesManager& lines, std::string_view caller);

}  // namespace Halvorn
