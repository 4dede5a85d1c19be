#pragma once
// The segments the 2D plan and the 3D model can place, one rule for both.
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

#include <string_view>
#include <vector>

class Line;
class LinesManager;

namespace Halvorn {

inline constexpr float kMaxCoordinate = 1e5f;  // metres

bool IsPlaceable(const Line& line);

std::vector<std::vector<Line*>> PlaceableRuns(LinesManager& lines, std::string_view caller);

}  // namespace Halvorn
