#pragma once
// The room model (room::RoomModel) of measured segments: the placeable runs
// (Halvorn::PlaceableRuns, so a damaged segment is left out and cuts its
// run, with one log line naming `caller`) turned into plan input. The
// segments are only read.

#include <string_view>
#include <vector>

#include "model/Line.h"
#include "room/RoomModel.h"

class LinesManager;

namespace Halvorn {

room::RoomModel RoomOfLines(const std::vector<const Line*>& lines, room::Dimensions dimensions,
                            std::string_view caller);
room::RoomModel RoomOfLines(LinesManager& lines, room::Dimensions dimensions, std::string_view caller);
// Runs already cut (PlaceableRuns): one model run per run, one wall per segment, in order.
room::RoomModel RoomOfRuns(const std::vector<std::vector<Line*>>& runs, room::Dimensions dimensions);
room::RoomModel RoomOfRuns(const std::vector<std::vector<const Line*>>& runs, room::Dimensions dimensions);

}  // namespace Halvorn
