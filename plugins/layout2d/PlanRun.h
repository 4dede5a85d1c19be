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

#include "engine/ToolTraits.h"
#include "layout2d/PlanPoint.h"
#include "layout2d/Vec2.h"
#include "room/PlanFloorRing.h"

namespace layout2d {

struct PlanSegment {
  std::string name;
  engine::ToolKind kind = engine::ToolKind::Wall;
  const engine::ToolTraits* traits = &engine::ToolTraits::Of("墙");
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
  // Where a closed run's area label goes: the room's visual centre, the
  // inside point farthest from its walls (within kLabelPrecision), so the
  // label sits in the open even in L-shaped or narrow rooms. Open runs: the
  // mean of their points.
  Vec2 AreaLabelPoint() const;
  static constexpr double kLabelPrecision = room::PlanFloorRing::kLabelPrecision;

  // The inside point of a ring farthest from its edges, to `precision`,
  // and the distance from p to its nearest edge, negative outside: every
  // plan's rules for a floor ring (room::PlanFloorRing), for layout2d points.
  static Vec2 VisualCentre(const std::vector<Vec2>& ring, double precision);
  static double SignedDistance(const std::vector<Vec2>& ring, Vec2 p);

 private:
  int groupID_ = 0;
  std::vector<Vec2> points_;
  std::vector<PlanSegment> segments_;
  bool closed_ = false;
  double signedArea_ = 0.0;  // positive when counter-clockwise
  Vec2 mean_;
};

}  // namespace layout2d
