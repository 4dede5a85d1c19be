#pragma once
// What was measured, run by run, in numbers a user can check with a tape:
// a closed run (a room, by the rule the plan and the model close runs by)
// gets its size (the extent along x by the extent along z), its floor area
// and its perimeter; an open run its segment count and length. Plan
// distances only (x and z).

#include <ostream>
#include <vector>

#include "model/Line.h"

namespace cli {

struct RunFigures {
  int group = 0;
  int segments = 0;
  bool closed = false;
  double sizeX = 0.0, sizeZ = 0.0;  // metres
  double area = 0.0;                // square metres; 0 for an open run
  double length = 0.0;              // metres: the perimeter of a closed run
};

class RoomSummary {
 public:
  static RunFigures Of(const std::vector<Line*>& run);
  // One line per run of the shared segment collection.
  static void Print(std::ostream& out);
};

}  // namespace cli
