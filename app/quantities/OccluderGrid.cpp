/*
 * Files boxes into a plan grid once, then answers ray queries by testing only the boxes in the
 * cells the ray's plan line crosses. The cells hold indices into the caller's vector, so that
 * vector must stay alive and unchanged after construction. A query tries the hint, cuts the ray to
 * the part inside the grid and below the highest top, then walks cell by cell. The grid only picks
 * candidates; ModelOccluders::Hits decides each one.
 */
#include "quantities/OccluderGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantities {
namespace {

constexpr double kMargin = 1.0;  // metres around the boxes: window probes start just outside a wall
constexpr int kMaxCellsPerSide = 1024;

struct Extent {
  double minX, minZ, maxX, maxZ;
};

// Half extents of the turned box along x and z: each axis adds its share of length and thickness.
// With u = (0.6, 0.8), half length 2 and half thickness 0.1, ex = 1.2 + 0.08 = 1.28 and ez = 1.6 +
// 0.06 = 1.66.
Extent ExtentOf(const OccluderBox& b) {
  const double ex = std::fabs(b.ux) * b.halfLength + std::fabs(b.uz) * b.halfThickness;
  const double ez = std::fabs(b.uz) * b.halfLength + std::fabs(b.ux) * b.halfThickness;
  return {b.cx - ex, b.cz - ez, b.cx + ex, b.cz + ez};
}

}  // namespace

// With no boxes cells_ stays empty, which Blocked takes as nothing to hit.
OccluderGrid::OccluderGrid(const std::vector<OccluderBox>& boxes) : boxes_(boxes), seen_(boxes.size(), 0) {
  if (boxes.empty()) return;
  Extent all{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (const OccluderBox& b : boxes) {
    const Extent e = ExtentOf(b);
    all = {std::min(all.minX, e.minX), std::min(all.minZ, e.minZ), std::max(all.maxX, e.maxX),
           std::max(all.maxZ, e.maxZ)};
    maxTop_ = std::max(maxTop_, b.top);
  }
  x0_ = all.minX - kMargin;
  z0_ = all.minZ - kMargin;
  const double w = all.maxX + kMargin - x0_, h = all.maxZ + kMargin - z0_;
  // About one box a cell, but no cell smaller than 0.5 m and no side beyond kMaxCellsPerSide.
  cell_ = std::max({0.5, std::sqrt(w * h / static_cast<double>(boxes.size())), std::max(w, h) / kMaxCellsPerSide});
  // For 24 boxes on 12 m by 8 m, margins included, the cell is sqrt(96 / 24) = 2 m and the grid 6
  // by 4.
  nx_ = std::max(1, static_cast<int>(std::ceil(w / cell_)));
  nz_ = std::max(1, static_cast<int>(std::ceil(h / cell_)));
  cells_.resize(static_cast<size_t>(nx_) * nz_);
  for (size_t i = 0; i < boxes.size(); ++i) {
    const Extent e = ExtentOf(boxes[i]);
    // A box goes into each cell its bounding rectangle overlaps, so one index may stand in several
    // cells. The clamp keeps rounding at the border from giving an index outside the grid.
    const int cx0 = std::clamp(static_cast<int>((e.minX - x0_) / cell_), 0, nx_ - 1);
    const int cx1 = std::clamp(static_cast<int>((e.maxX - x0_) / cell_), 0, nx_ - 1);
    const int cz0 = std::clamp(static_cast<int>((e.minZ - z0_) / cell_), 0, nz_ - 1);
    const int cz1 = std::clamp(static_cast<int>((e.maxZ - z0_) / cell_), 0, nz_ - 1);
    for (int z = cz0; z <= cz1; ++z)
      for (int x = cx0; x <= cx1; ++x) cells_[static_cast<size_t>(z) * nx_ + x].push_back(static_cast<int>(i));
  }
}

bool OccluderGrid::Blocked(double px, double py, double pz, double dx, double dz, double slope,
                           const OccluderBox*& hint) const {
  if (hint && ModelOccluders::Hits(*hint, px, py, pz, dx, dz, slope)) return true;
  if (cells_.empty() || py >= maxTop_) return false;
  // A new query number makes all earlier stamps stale without clearing them. Zero is skipped
  // because it marks a box not yet tried.
  if (++query_ == 0) {  // the stamps wrapped round: start them afresh
    std::fill(seen_.begin(), seen_.end(), 0);
    query_ = 1;
  }
  // The part of the ray below the highest top, clipped to the grid.
  double from = 0.0, to = slope > 0.0 ? (maxTop_ - py) / slope : std::numeric_limits<double>::infinity();
  const double gx = (px - x0_) / cell_, gz = (pz - z0_) / cell_;  // in cells
  // Narrows [from, to] to the stretch between 0 and n cells on one axis. The origin is in cells,
  // so t times cell_ is in metres: o = 1.5, d = 0.5, n = 6 and 2 m cells give -6 to 18 m. A ray
  // parallel to the borders is either inside throughout or misses.
  auto clip = [&](double o, double d, double n) {
    if (std::fabs(d) < 1e-15) return o >= 0.0 && o <= n;
    double t0 = (0.0 - o) / d, t1 = (n - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    from = std::max(from, t0 * cell_);
    to = std::min(to, t1 * cell_);
    return from <= to;
  };
  if (!clip(gx, dx, nx_) || !clip(gz, dz, nz_)) return false;

  // Walk the cells from `from` to `to` (Amanatides and Woo).
  const double sx = gx + dx * from / cell_, sz = gz + dz * from / cell_;
  // Rounding, or a start exactly on the far border, could give nx_ itself; the clamp keeps it in
  // the last cell.
  int x = std::clamp(static_cast<int>(std::floor(sx)), 0, nx_ - 1);
  int z = std::clamp(static_cast<int>(std::floor(sz)), 0, nz_ - 1);
  const int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
  const double inf = std::numeric_limits<double>::infinity();
  const double deltaX = std::fabs(dx) > 1e-15 ? cell_ / std::fabs(dx) : inf;
  const double deltaZ = std::fabs(dz) > 1e-15 ? cell_ / std::fabs(dz) : inf;
  // Distance along the ray to the first cell border on this axis. At sx = 2.25 with dx = 0.5 and 2
  // m cells that is from + 0.75 * 2 / 0.5, or 3 m on; each later border is deltaX = 4 m further.
  double nextX = std::fabs(dx) > 1e-15 ? from + ((dx > 0 ? x + 1 - sx : sx - x) * cell_) / std::fabs(dx) : inf;
  double nextZ = std::fabs(dz) > 1e-15 ? from + ((dz > 0 ? z + 1 - sz : sz - z) * cell_) / std::fabs(dz) : inf;
  for (;;) {
    for (int index : cells_[static_cast<size_t>(z) * nx_ + x]) {
      if (seen_[index] == query_) continue;
      seen_[index] = query_;
      const OccluderBox& box = boxes_[index];
      if (ModelOccluders::Hits(box, px, py, pz, dx, dz, slope)) {
        // The box found first in walking order, which need not be the nearest. When nothing is hit
        // the hint stays as it was.
        hint = &box;
        return true;
      }
    }
    // The next border lies past the useful stretch, so the cell just tried was the last one.
    if (std::min(nextX, nextZ) > to) return false;
    if (nextX < nextZ) {
      x += stepX;
      nextX += deltaX;
      if (x < 0 || x >= nx_) return false;
    } else {
      z += stepZ;
      nextZ += deltaZ;
      if (z < 0 || z >= nz_) return false;
    }
  }
}

}  // namespace quantities
