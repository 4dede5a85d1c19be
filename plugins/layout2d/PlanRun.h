#pragma once
// One run of the plan: consecutive points with one group number, in the
// order they were added. Segment k joins point k to point k + 1 and takes
// point k's tool name (the points of a run arrive last end first, each point
// carrying the name of the segment that ends there).
//
// A run is closed by the rule the 3D model lays its floor by (RunClosure);
// its area is then the shoelace area of all its points. Values only; no
// failure cases.

#include <string>
#include <vector>

#include "engine/ToolKind.h"
#include "layout2d/PlanPoint.h"
#include "layout2d/Vec2.h"

namespace layout2d {

struct PlanSegment {
  std::string name;
  engine::ToolKind kind = engine::ToolKind::Wall;
  Vec2 a;  // plan metres
  Vec2 b;
  double Length() const { return (b - a).Length(); }
};

class PlanRun {
 public:
  // Cuts the point list wherever the group number changes.
  static std::vector<PlanRun> Split(const std::vector<PlanPoint>& points);

  // Precondition: all points carry the same group number (not checked).
  explicit PlanRun(const std::vector<PlanPoint>& points);

  int groupID() const { return groupID_; }
  const std::vector<Vec2>& points() const { return points_; }
  const std::vector<PlanSegment>& segments() const { return segments_; }
  bool closed() const { return closed_; }
  // Square metres inside a closed run; 0 for an open one.
  double area() const { return closed_ ? (signedArea_ < 0 ? -signedArea_ : signedArea_) : 0.0; }

  // +1 when the run's inside lies to the left of segment i (plan axes: x
  // right, y up), -1 when to the right. Closed runs: the polygon's inside.
  // Open runs: the side of the points' mean; left when they are collinear.
  int InsideSide(size_t i) const;
  // A point inside a closed run for its area label: the polygon's centroid,
  // or, when that falls outside (concave rooms), the middle of the widest
  // inside stretch of the horizontal line through it.
  Vec2 AreaLabelPoint() const;

 private:
  int groupID_ = 0;
  std::vector<Vec2> points_;
  std::vector<PlanSegment> segments_;
  bool closed_ = false;
  double signedArea_ = 0.0;  // positive when counter-clockwise
  Vec2 mean_;
};

}  // namespace layout2d
