#pragma once
// Copies between the segment collection and the editor's plain records.
//
// Write makes the collection hold exactly the given segments, in order:
// the segments it holds are reused place by place (tool name, group number
// and end points set; an attached one redraws its tube and label), extra
// ones are new detached records owned here, and segments left over leave
// the collection (an attached one is hidden, since its object belongs to
// the measuring controller, which destroys it with the others). Records made
// here live until Forget, which the start screen and a new measurement call
// after emptying the collection.

#include <memory>
#include <vector>

#include "model/PlanSegment.h"

class Line;
class LinesManager;

class PlanLines {
 public:
  static std::vector<PlanSegment> Read(const LinesManager& lines);
  static void Write(const std::vector<PlanSegment>& plan, LinesManager& lines);
  // Drops the records made here; the collection must no longer hold them.
  static void Forget() { made_.clear(); }

 private:
  static inline std::vector<std::unique_ptr<Line>> made_;
};
