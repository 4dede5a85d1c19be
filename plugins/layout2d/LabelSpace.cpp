/*
 * Answers whether a quadrilateral fits among the places already taken. Take files each place in
 * every grid cell its bounding box touches; Hits collects candidates from the query's cells, drops
 * those of ignored kinds or with separate boxes, and runs the exact test on the rest. The public
 * queries differ only in which kinds count and whether the page edge does.
 */
#include "layout2d/LabelSpace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace layout2d {

namespace {

// True when the edges' normals of `a` separate the two shapes.
bool Separates(const Quad& a, const Quad& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    const Vec2 edge = a[(i + 1) % a.size()] - a[i];
    const Vec2 axis = edge.Perp();
    // Two equal corners give an edge without a direction; on a zero axis everything projects to 0
    // and would look separated.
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
    // Touching is not overlap: spans 0 to 10 and 10 to 20 count as separate, so labels may sit
    // edge to edge. The axis needs no unit length, as both shapes are scaled alike.
    if (maxA <= minB || maxB <= minA) return true;
  }
  return false;
}

struct Extent {
  double minX, minY, maxX, maxY;
};

Extent ExtentOf(const Quad& q) {
  Extent e{q[0].x, q[0].y, q[0].x, q[0].y};
  for (const Vec2& p : q) {
    e.minX = std::min(e.minX, p.x);
    e.minY = std::min(e.minY, p.y);
    e.maxX = std::max(e.maxX, p.x);
    e.maxY = std::max(e.maxY, p.y);
  }
  return e;
}

}  // namespace

// Corners run round the outline, as Separates takes neighbours for edges. Centre (10, 5), along
// (1, 0), hw 4 and hh 1 cover x 6 to 14, y 4 to 6.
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

// Both calls are needed: the separating axis may be normal to an edge of either shape.
bool LabelSpace::Overlap(const Quad& a, const Quad& b) { return !Separates(a, b) && !Separates(b, a); }

// The tiny minimum keeps CellsOf from dividing by zero on an empty page.
LabelSpace::LabelSpace(const PageRect& page)
    : page_(page),
      cellW_(std::max(page.w, 1e-9) / kCells),
      cellH_(std::max(page.h, 1e-9) / kCells),
      cells_(kCells * kCells) {}

LabelSpace::CellRange LabelSpace::CellsOf(double minX, double minY, double maxX, double maxY) const {
  auto cell = [](double v, double origin, double size) {
    const double i = std::floor((v - origin) / size);
    // Clamped before the cast, since a double outside int's range must not be converted. On a page
    // 640 wide starting at 0, cells are 10 wide: x 25 gives cell 2, -5 gives 0 and 700 gives 63.
    return static_cast<int>(std::clamp(std::isfinite(i) ? i : 0.0, 0.0, double(kCells - 1)));
  };
  return {cell(minX, page_.x, cellW_), cell(minY, page_.y, cellH_), cell(maxX, page_.x, cellW_),
          cell(maxY, page_.y, cellH_)};
}

void LabelSpace::Take(const Quad& q, Kind kind) {
  const Extent e = ExtentOf(q);
  const Taken t{q, kind, e.minX, e.minY, e.maxX, e.maxY};
  const int index = static_cast<int>(taken_.size());
  taken_.push_back(t);
  // seen_ must grow in step with taken_, as both share the index. Stamp 0 means never looked at,
  // because no query is numbered 0.
  seen_.push_back(0);
  const CellRange r = CellsOf(t.minX, t.minY, t.maxX, t.maxY);
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) cells_[y * kCells + x].push_back(index);
}

bool LabelSpace::Hits(const Quad& q, bool walls, bool lines, bool leaders) const {
  const auto [minX, minY, maxX, maxY] = ExtentOf(q);
  if (++query_ == 0) {  // the stamps wrapped round: start them afresh
    std::fill(seen_.begin(), seen_.end(), 0);
    query_ = 1;
  }
  const CellRange r = CellsOf(minX, minY, maxX, maxY);
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x)
      for (int index : cells_[y * kCells + x]) {
        // A place filed in several cells is tested once per query.
        if (seen_[index] == query_) continue;
        seen_[index] = query_;
        const Taken& t = taken_[index];
        // Text has no switch: it blocks every query.
        if ((t.kind == Kind::Wall && !walls) || (t.kind == Kind::Line && !lines) || (t.kind == Kind::Leader && !leaders))
          continue;
        if (maxX <= t.minX || t.maxX <= minX || maxY <= t.minY || t.maxY <= minY) continue;
        if (Overlap(q, t.quad)) return true;
      }
  return false;
}

bool LabelSpace::OnPage(const Quad& q) const {
  // Corners suffice because the page is a rectangle and the shape convex; lying on the edge is
  // allowed.
  for (const Vec2& p : q)
    if (p.x < page_.x || p.y < page_.y || p.x > page_.right() || p.y > page_.bottom()) return false;
  return true;
}

bool LabelSpace::Free(const Quad& q) const { return OnPage(q) && !Hits(q, true, true, true); }

bool LabelSpace::FreeBesideLines(const Quad& q) const { return OnPage(q) && !Hits(q, true, false, true); }

// The page edge is not checked here.
bool LabelSpace::Clear(const Quad& leader, bool crossWalls) const { return !Hits(leader, !crossWalls, false, false); }

}  // namespace layout2d
