/*
 * Cuts the flat point list into runs and works out each run's geometry once, at construction: its
 * segments, the mean of its points, whether it closes and its signed area. The queries on a run
 * only read those values. Floor ring questions are passed to the room module after copying the
 * points into its vector type.
 */
#include "layout2d/PlanRun.h"

#include <algorithm>
#include <cmath>

#include "engine/RunClosure.h"
#include "room/PlanFloorRing.h"

namespace layout2d {

std::vector<PlanRun> PlanRun::Split(const std::vector<PlanPoint>& points) {
  std::vector<PlanRun> runs;
  size_t begin = 0;
  for (size_t i = 1; i <= points.size(); ++i) {
    // The end test comes first, so the last run is flushed without reading past the list. Groups
    // 1, 1, 2, 1 give three runs, as a number that returns starts a new one.
    if (i == points.size() || points[i].groupID != points[begin].groupID) {
      runs.emplace_back(std::vector<PlanPoint>(points.begin() + static_cast<std::ptrdiff_t>(begin),
                                               points.begin() + static_cast<std::ptrdiff_t>(i)));
      begin = i;
    }
  }
  return runs;
}

PlanRun::PlanRun(const std::vector<PlanPoint>& points) {
  if (points.empty()) return;
  groupID_ = points.front().groupID;
  points_.reserve(points.size());
  for (const PlanPoint& p : points) points_.push_back({p.x, p.y});
  for (size_t k = 0; k + 1 < points.size(); ++k)
  {
    const engine::ToolTraits& traits = engine::ToolTraits::Of(points[k].name);
    segments_.push_back({points[k].name, traits.kind, &traits, points_[k], points_[k + 1]});
  }

  Vec2 sum;
  for (Vec2 p : points_) sum = sum + p;
  mean_ = sum * (1.0 / static_cast<double>(points_.size()));

  // The coordinates came in as floats, so narrowing them back is exact.
  closed_ = engine::RunClosure::Closes(segments_.size(), static_cast<float>(points_.front().x),
                                       static_cast<float>(points_.front().y), static_cast<float>(points_.back().x),
                                       static_cast<float>(points_.back().y));
  if (closed_) {
    // A 4 by 3 m rectangle taken counter-clockwise sums to 12 + 12 = 24, halved to 12. The
    // wrapping pair adds nothing, because its b is zero.
    double twice = 0.0;
    for (size_t i = 0; i < points_.size(); ++i) {
      // Relative to the first point, which keeps far-away rooms precise.
      const Vec2 a = points_[i] - points_[0];
      const Vec2 b = points_[(i + 1) % points_.size()] - points_[0];
      twice += Cross(a, b);
    }
    signedArea_ = twice / 2.0;
  }
}

int PlanRun::InsideSide(size_t i) const {
  if (i >= segments_.size()) return 1;
  if (closed_ && signedArea_ != 0.0) return signedArea_ > 0 ? 1 : -1;
  const PlanSegment& s = segments_[i];
  const Vec2 d = (s.b - s.a).Normalized();
  // The mean's distance from the segment's line, positive to the left; the tolerance below keeps
  // rounding noise on collinear points from choosing the right.
  const double side = Cross(d, mean_ - s.a);
  return side < -1e-9 ? -1 : 1;
}

Vec2 PlanRun::AreaLabelPoint() const {
  if (!closed_ || signedArea_ == 0.0) return mean_;
  return VisualCentre(points_, kLabelPrecision);
}

namespace {

std::vector<room::PlanVec> FloorRing(const std::vector<Vec2>& ring) {
  std::vector<room::PlanVec> out;
  out.reserve(ring.size());
  // Plan y becomes PlanVec's z, which VisualCentre maps back.
  for (Vec2 p : ring) out.push_back({p.x, p.y});
  return out;
}

}  // namespace

Vec2 PlanRun::VisualCentre(const std::vector<Vec2>& ring, double precision) {
  const room::PlanVec c = room::PlanFloorRing::VisualCentre(FloorRing(ring), precision);
  return {c.x, c.z};
}

double PlanRun::SignedDistance(const std::vector<Vec2>& ring, Vec2 p) {
  return room::PlanFloorRing::SignedDistance(FloorRing(ring), {p.x, p.y});
}

}  // namespace layout2d
