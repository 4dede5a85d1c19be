#include "layout2d/LabelSpace.h"

#include <algorithm>
#include <limits>

namespace layout2d {

namespace {

// True when the edges' normals of `a` separate the two shapes.
bool Separates(const Quad& a, const Quad& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    const Vec2 edge = a[(i + 1) % a.size()] - a[i];
    const Vec2 axis = edge.Perp();
    if (axis.x == 0.0 && axis.y == 0.0) continue;
    double minA = std::numeric_limits<double>::infinity(), maxA = -minA, minB = minA, maxB = -minA;
    for (const Vec2& p : a) {
      minA = std::min(minA, Dot(p, axis));
      maxA = std::max(maxA, Dot(p, axis));
    }
    for (const Vec2& p : b) {
      minB = std::min(minB, Dot(p, axis));
      maxB = std::max(maxB, Dot(p, axis));
    }
    if (maxA <= minB || maxB <= minA) return true;
  }
  return false;
}

}  // namespace

Quad LabelSpace::Box(Vec2 centre, Vec2 along, double hw, double hh) {
  const Vec2 u = along.Normalized();
  const Vec2 v = u.Perp();
  return {centre - u * hw - v * hh, centre + u * hw - v * hh, centre + u * hw + v * hh, centre - u * hw + v * hh};
}

Quad LabelSpace::Band(Vec2 p, Vec2 q, double halfWidth) {
  const Vec2 u = (q - p).Normalized();
  const Vec2 v = u.Perp() * halfWidth;
  return {p - v, q - v, q + v, p + v};
}

bool LabelSpace::Overlap(const Quad& a, const Quad& b) { return !Separates(a, b) && !Separates(b, a); }

void LabelSpace::Take(const Quad& q, Kind kind) {
  Taken t{q, kind, q[0].x, q[0].y, q[0].x, q[0].y};
  for (const Vec2& p : q) {
    t.minX = std::min(t.minX, p.x);
    t.minY = std::min(t.minY, p.y);
    t.maxX = std::max(t.maxX, p.x);
    t.maxY = std::max(t.maxY, p.y);
  }
  taken_.push_back(t);
}

bool LabelSpace::Hits(const Quad& q, bool walls, bool lines) const {
  double minX = q[0].x, minY = q[0].y, maxX = minX, maxY = minY;
  for (const Vec2& p : q) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  for (const Taken& t : taken_) {
    if ((t.kind == Kind::Wall && !walls) || (t.kind == Kind::Line && !lines)) continue;
    if (maxX <= t.minX || t.maxX <= minX || maxY <= t.minY || t.maxY <= minY) continue;
    if (Overlap(q, t.quad)) return true;
  }
  return false;
}

bool LabelSpace::Free(const Quad& q) const {
  for (const Vec2& p : q)
    if (p.x < page_.x || p.y < page_.y || p.x > page_.right() || p.y > page_.bottom()) return false;
  return !Hits(q, true, true);
}

bool LabelSpace::Clear(const Quad& leader, bool crossWalls) const { return !Hits(leader, !crossWalls, false); }

}  // namespace layout2d
