#include "layout2d/PlanRun.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <queue>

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
  return VisualCentre(points_, kLabelPrecision);
}

Vec2 PlanRun::VisualCentre(const std::vector<Vec2>& ring, double precision) {
  // The inside point farthest from every edge: cells of the bounding box
  // are split while one could still hold a farther point than the best so
  // far (each cell's bound is its centre's distance plus its half diagonal).
  if (ring.empty()) return {};
  double minX = ring[0].x, maxX = minX, minY = ring[0].y, maxY = minY;
  for (Vec2 p : ring) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Square cells, at most 100 along the longer side.
  const double side = std::max(std::min(maxX - minX, maxY - minY), std::max(maxX - minX, maxY - minY) / 100.0);
  if (!(side > 0.0) || !std::isfinite(side)) return {(minX + maxX) / 2, (minY + maxY) / 2};

  struct Cell {
    Vec2 c;
    double half, d, bound;
  };
  auto cell = [&](Vec2 c, double half) {
    const double d = SignedDistance(ring, c);
    return Cell{c, half, d, d + half * std::numbers::sqrt2};
  };
  auto lower = [](const Cell& a, const Cell& b) { return a.bound < b.bound; };
  std::priority_queue<Cell, std::vector<Cell>, decltype(lower)> queue(lower);
  for (double x = minX; x < maxX; x += side)
    for (double y = minY; y < maxY; y += side) queue.push(cell({x + side / 2, y + side / 2}, side / 2));
  Cell best = cell({(minX + maxX) / 2, (minY + maxY) / 2}, 0.0);
  constexpr int kMaxCells = 20000;
  for (int n = 0; !queue.empty() && n < kMaxCells; ++n) {
    const Cell c = queue.top();
    queue.pop();
    if (c.d > best.d) best = c;
    if (c.bound - best.d <= precision) continue;
    const double h = c.half / 2;
    for (Vec2 o : {Vec2{-h, -h}, Vec2{h, -h}, Vec2{-h, h}, Vec2{h, h}}) queue.push(cell(c.c + o, h));
  }
  return best.c;
}

double PlanRun::SignedDistance(const std::vector<Vec2>& ring, Vec2 p) {
  double nearest = std::numeric_limits<double>::infinity();
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Vec2 a = ring[j], b = ring[i];
    const Vec2 ab = b - a;
    const double len2 = Dot(ab, ab);
    const double t = len2 > 0.0 ? std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    nearest = std::min(nearest, (p - (a + ab * t)).Length());
  }
  return Inside(ring, p) ? nearest : -nearest;
}

}  // namespace layout2d
