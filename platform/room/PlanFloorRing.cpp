/*
 * Finds the point inside a floor outline that lies farthest from its edges, by a best-first search
 * over square cells. Cells are ranked by the signed distance at their centre, which takes its size
 * from the nearest edge and its sign from an even-odd inside test. The ring closes itself, last
 * point to first, and may wind either way.
 */
#include "room/PlanFloorRing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <queue>

namespace room {

namespace {

bool Inside(const std::vector<PlanVec>& poly, PlanVec p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const PlanVec a = poly[i];
    const PlanVec b = poly[j];
    // Strict comparison on both ends skips level edges, so the division never meets a zero b.z -
    // a.z.
    if ((a.z > p.z) != (b.z > p.z) && p.x < (b.x - a.x) * (p.z - a.z) / (b.z - a.z) + a.x) in = !in;
  }
  return in;
}

}  // namespace

double PlanFloorRing::SignedDistance(const std::vector<PlanVec>& ring, PlanVec p) {
  double nearest = std::numeric_limits<double>::infinity();
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const PlanVec a = ring[j], b = ring[i];
    const PlanVec ab = b - a;
    const double len2 = Dot(ab, ab);
    // A repeated point makes an edge of no length; t = 0 then measures to that point.
    const double t = len2 > 0.0 ? std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    nearest = std::min(nearest, (p - (a + ab * t)).Length());
  }
  return Inside(ring, p) ? nearest : -nearest;
}

PlanVec PlanFloorRing::VisualCentre(const std::vector<PlanVec>& ring, double precision) {
  // Cells of the bounding box are split while one could still hold a
  // farther point than the best so far (each cell's bound is its centre's
  // distance plus its half diagonal).
  if (ring.empty()) return {};
  double minX = ring[0].x, maxX = minX, minZ = ring[0].z, maxZ = minZ;
  for (PlanVec p : ring) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
  }
  // Square cells, at most 100 along the longer side.
  const double side = std::max(std::min(maxX - minX, maxZ - minZ), std::max(maxX - minX, maxZ - minZ) / 100.0);
  if (!(side > 0.0) || !std::isfinite(side)) return {(minX + maxX) / 2, (minZ + maxZ) / 2};

  struct Cell {
    PlanVec c;
    double half, d, bound;
  };
  auto cell = [&](PlanVec c, double half) {
    const double d = SignedDistance(ring, c);
    return Cell{c, half, d, d + half * std::numbers::sqrt2};
  };
  auto lower = [](const Cell& a, const Cell& b) { return a.bound < b.bound; };
  std::priority_queue<Cell, std::vector<Cell>, decltype(lower)> queue(lower);
  // A 10 by 4 box gives side 4 and three cells, the last reaching past the box. A box flat along
  // one axis gets none, so its centre is returned.
  for (double x = minX; x < maxX; x += side)
    for (double z = minZ; z < maxZ; z += side) queue.push(cell({x + side / 2, z + side / 2}, side / 2));
  Cell best = cell({(minX + maxX) / 2, (minZ + maxZ) / 2}, 0.0);
  constexpr int kMaxCells = 20000;
  // At the cap the best point so far is returned, perhaps not within precision.
  for (int n = 0; !queue.empty() && n < kMaxCells; ++n) {
    const Cell c = queue.top();
    queue.pop();
    if (c.d > best.d) best = c;
    // The top has the largest bound, so once it fails here the remaining cells only drain.
    if (c.bound - best.d <= precision) continue;
    const double h = c.half / 2;
    for (PlanVec o : {PlanVec{-h, -h}, PlanVec{h, -h}, PlanVec{-h, h}, PlanVec{h, h}}) queue.push(cell(c.c + o, h));
  }
  return best.c;
}

}  // namespace room
