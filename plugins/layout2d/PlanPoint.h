#pragma once
// One plan point as "addPoint" receives it: the tool name of its segment,
// plan x (world X) and plan y (world Z) in metres, and the run's group number.

#include <string>

namespace layout2d {

struct PlanPoint {
  std::string name;
  double x = 0.0;
  double y = 0.0;
  int groupID = 0;
};

}  // namespace layout2d
