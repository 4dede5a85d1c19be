#include "layout2d/PlanRun.h"

#include <algorithm>
#include <cmath>

#include "engine/RunClosure.h"

namespace layout2d {

namespace {

bool Inside(const std::vector<Vec2>& poly, Vec2 p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2 a = poly[i];
    const Vec2 b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace

std::vector<PlanRun> PlanRun::Split(const std::vector<PlanPoint>& points) {
  std::vector<PlanRun> runs;
  size_t begin = 0;
  for (size_t i = 1; i <= points.size(); ++i) {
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
    segments_.push_back({points[k].name, engine::KindOfTool(points[k].name), points_[k], points_[k + 1]});

  Vec2 sum;
  for (Vec2 p : points_) sum = sum + p;
  mean_ = sum * (1.0 / static_cast<double>(points_.size()));

  // The coordinates came in as floats, so narrowing them back is exact.
  closed_ = engine::RunClosure::Closes(segments_.size(), static_cast<float>(points_.front().x),
                                       static_cast<float>(points_.front().y), static_cast<float>(points_.back().x),
                                       static_cast<float>(points_.back().y));
  if (closed_) {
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
  const double side = Cross(d, mean_ - s.a);
  return side < -1e-9 ? -1 : 1;
}

Vec2 PlanRun::AreaLabelPoint() const {
  if (!closed_ || signedArea_ == 0.0) return mean_;
  const Vec2 o = points_[0];
  Vec2 c;
  double twice = 0.0;
  for (size_t i = 0; i < points_.size(); ++i) {
    const Vec2 a = points_[i] - o;
    const Vec2 b = points_[(i + 1) % points_.size()] - o;
    const double w = Cross(a, b);
    twice += w;
    c = c + (a + b) * w;
  }
  if (twice == 0.0) return mean_;
  const Vec2 centroid = o + c * (1.0 / (3.0 * twice));
  if (Inside(points_, centroid)) return centroid;

  std::vector<double> xs;
  for (size_t i = 0, j = points_.size() - 1; i < points_.size(); j = i++) {
    const Vec2 a = points_[i];
    const Vec2 b = points_[j];
    if ((a.y > centroid.y) != (b.y > centroid.y))
      xs.push_back(a.x + (centroid.y - a.y) * (b.x - a.x) / (b.y - a.y));
  }
  std::sort(xs.begin(), xs.end());
  double best = -1.0;
  Vec2 result = centroid;
  for (size_t i = 0; i + 1 < xs.size(); i += 2) {
    if (xs[i + 1] - xs[i] > best) {
      best = xs[i + 1] - xs[i];
      result = {(xs[i] + xs[i + 1]) / 2.0, centroid.y};
    }
  }
  return result;
}

}  // namespace layout2d
