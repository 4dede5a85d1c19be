#pragma once
// The occluder boxes filed in a uniform plan grid, so that a ray towards the
// sun tests only the boxes near its path: it walks the cells its plan line
// crosses, from its start until it has risen above the highest box (or left
// the grid), and stops at the first box it meets. This keeps the sunlight of
// a large layout near linear in its size: a window no longer looks at every
// box in front of it.
//
// Reads the boxes it is given (they must outlive it). Not thread-safe: a
// query stamps the boxes it has looked at.

#include <vector>

#include "quantities/ModelOccluders.h"

namespace quantities {

class OccluderGrid {
 public:
  explicit OccluderGrid(const std::vector<OccluderBox>& boxes);

  // Whether the ray from (px, py, pz) along the horizontal unit (dx, dz),
  // rising `slope` (> 0) metres per metre, meets any box
  // (ModelOccluders::Hits). `hint` is tried first, and is set to the box
  // that blocked: shade comes in spells.
  bool Blocked(double px, double py, double pz, double dx, double dz, double slope, const OccluderBox*& hint) const;

 private:
  const std::vector<OccluderBox>& boxes_;
  double x0_ = 0.0, z0_ = 0.0, cell_ = 1.0;
  int nx_ = 0, nz_ = 0;
  double maxTop_ = 0.0;
  std::vector<std::vector<int>> cells_;
  mutable std::vector<unsigned> seen_;
  mutable unsigned query_ = 0;
};

}  // namespace quantities
