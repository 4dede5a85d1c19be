#pragma once
// One segment of a plan as the editor sees it: a plain value with the tool
// name, the run (group) number and the two end points, the same fields a
// layout file stores for a segment.

#include <string>

#include "engine/Vector3.h"

struct PlanSegment {
  std::string toolName;
  int groupID = -1;
  engine::Vector3 start;
  engine::Vector3 end;

  bool operator==(const PlanSegment&) const = default;
};
