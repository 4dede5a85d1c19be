/*
 * Clears the shared collection at both ends of a scope and restores the north angle at its close.
 */
#include "model/SegmentScope.h"

#include "model/Global.h"
#include "model/LinesManager.h"

namespace Halvorn {

SegmentScope::SegmentScope() : northAngle_(Global::northAngle) { Global::linesManager.Clear(); }

// Delegating first saves the old angle before the body overwrites it.
SegmentScope::SegmentScope(const std::vector<std::unique_ptr<Line>>& lines, float northAngle) : SegmentScope() {
  for (const auto& line : lines) Global::linesManager.Add(line.get());
  Global::northAngle = northAngle;
}

SegmentScope::~SegmentScope() {
  Global::linesManager.Clear();
  Global::northAngle = northAngle_;
}

}  // namespace Halvorn
