#include "quantities/ModelOccluders.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantities {
namespace {

constexpr double kStart = 1e-6;          // metres: a ray does not hit what it starts on
constexpr double kMinCell = 0.5;         // metres
constexpr size_t kMaxCells = 1u << 22;  // keeps the grid's memory bounded for sparse layouts

// The ray's parameter range inside the slab lo <= o + t d <= hi; false when none.
bool Slab(double o, double d, double lo, double hi, double& enter, double& exit) {
  if (std::fabs(d) < 1e-12) return lo <= o && o <= hi;
  double t0 = (lo - o) / d, t1 = (hi - o) / d;
  if (t0 > t1) std::swap(t0, t1);
  enter = std::max(enter, t0);
  exit = std::min(exit, t1);
  return enter <= exit;
}

}  // namespace

ModelOccluders::ModelOccluders(const room::RoomModel& model) : model_(model) {
  const std::vector<room::Solid>& solids = model.solids();
  tried_.assign(solids.size(), 0);
  if (solids.empty()) return;
  minX_ = minZ_ = std::numeric_limits<double>::infinity();
  maxX_ = maxZ_ = -std::numeric_limits<double>::infinity();
  for (const room::Solid& s : solids) {
    maxTop_ = std::max(maxTop_, s.top);
    for (room::PlanVec p : s.outline) {
      minX_ = std::min(minX_, p.x), maxX_ = std::max(maxX_, p.x);
      minZ_ = std::min(minZ_, p.z), maxZ_ = std::max(maxZ_, p.z);
    }
  }
  // About two solids' spacing per cell.
  const double w = std::max(maxX_ - minX_, 1e-3), h = std::max(maxZ_ - minZ_, 1e-3);
  cell_ = std::max(kMinCell, 2.0 * std::sqrt(w * h / static_cast<double>(solids.size())));
  while ((w / cell_ + 1) * (h / cell_ + 1) > static_cast<double>(kMaxCells)) cell_ *= 2;
  nx_ = static_cast<int>(w / cell_) + 1;
  nz_ = static_cast<int>(h / cell_) + 1;
  cells_.resize(static_cast<size_t>(nx_) * static_cast<size_t>(nz_));
  for (size_t i = 0; i < solids.size(); ++i) {
    double x0 = maxX_, x1 = minX_, z0 = maxZ_, z1 = minZ_;
    for (room::PlanVec p : solids[i].outline) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    const int ix0 = std::clamp(static_cast<int>((x0 - minX_) / cell_), 0, nx_ - 1);
    const int ix1 = std::clamp(static_cast<int>((x1 - minX_) / cell_), 0, nx_ - 1);
    const int iz0 = std::clamp(static_cast<int>((z0 - minZ_) / cell_), 0, nz_ - 1);
    const int iz1 = std::clamp(static_cast<int>((z1 - minZ_) / cell_), 0, nz_ - 1);
    for (int iz = iz0; iz <= iz1; ++iz)
      for (int ix = ix0; ix <= ix1; ++ix) cells_[CellIndex(ix, iz)].push_back(static_cast<std::uint32_t>(i));
  }
}

bool ModelOccluders::Hits(const room::Solid& solid, double px, double py, double pz, double dx, double dz,
                          double slope) {
  // Clip the horizontal ray against every edge of the convex outline
  // (counter-clockwise: the inside lies to the left of each edge).
  double enter = kStart, exit = std::numeric_limits<double>::infinity();
  const std::vector<room::PlanVec>& o = solid.outline;
  if (o.size() < 3) return false;
  const room::PlanVec p{px, pz}, d{dx, dz};
  for (size_t i = 0; i < o.size(); ++i) {
    const room::PlanVec a = o[i], edge = o[(i + 1) % o.size()] - a;
    const double num = Cross(edge, p - a);  // > 0 when p is inside this edge
    const double den = Cross(edge, d);      // how fast the ray moves inwards
    if (std::fabs(den) < 1e-15) {
      if (num < 0.0) return false;
      continue;
    }
    const double t = -num / den;
    if (den > 0.0) {
      enter = std::max(enter, t);
    } else {
      exit = std::min(exit, t);
    }
    if (enter > exit) return false;
  }
  // Heights rise along the ray: it is inside the solid's height over
  // [enter, exit] when it enters below the top and leaves above the bottom.
  return py + slope * enter < solid.top && py + slope * exit > solid.bottom;
}

bool ModelOccluders::Blocked(double px, double py, double pz, double dx, double dz, double slope,
                             const room::Solid*& hint) const {
  if (hint && Hits(*hint, px, py, pz, dx, dz, slope)) return true;
  if (cells_.empty() || py >= maxTop_) return false;
  // The stretch of the ray over the grid and below the highest top.
  double enter = 0.0, exit = slope > 0.0 ? (maxTop_ - py) / slope : std::numeric_limits<double>::infinity();
  if (!Slab(px, dx, minX_, maxX_, enter, exit) || !Slab(pz, dz, minZ_, maxZ_, enter, exit)) return false;
  if (++query_ == 0) {
    std::fill(tried_.begin(), tried_.end(), 0);
    query_ = 1;
  }
  const std::vector<room::Solid>& solids = model_.solids();
  // Walk the cells the ray crosses, in order (a 2D digital differential analyser).
  const double x = px + dx * enter, z = pz + dz * enter;
  int ix = std::clamp(static_cast<int>((x - minX_) / cell_), 0, nx_ - 1);
  int iz = std::clamp(static_cast<int>((z - minZ_) / cell_), 0, nz_ - 1);
  const int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
  const double inf = std::numeric_limits<double>::infinity();
  const double deltaX = std::fabs(dx) > 1e-15 ? cell_ / std::fabs(dx) : inf;
  const double deltaZ = std::fabs(dz) > 1e-15 ? cell_ / std::fabs(dz) : inf;
  double nextX = std::fabs(dx) > 1e-15 ? (minX_ + (ix + (dx > 0 ? 1 : 0)) * cell_ - px) / dx : inf;
  double nextZ = std::fabs(dz) > 1e-15 ? (minZ_ + (iz + (dz > 0 ? 1 : 0)) * cell_ - pz) / dz : inf;
  for (;;) {
    for (std::uint32_t i : cells_[CellIndex(ix, iz)]) {
      if (tried_[i] == query_) continue;
      tried_[i] = query_;
      if (Hits(solids[i], px, py, pz, dx, dz, slope)) {
        hint = &solids[i];
        return true;
      }
    }
    if (nextX < nextZ) {
      if (nextX > exit) break;
      ix += stepX;
      nextX += deltaX;
    } else {
      if (nextZ > exit) break;
      iz += stepZ;
      nextZ += deltaZ;
    }
    if (ix < 0 || ix >= nx_ || iz < 0 || iz >= nz_) break;
  }
  return false;
}

}  // namespace quantities
