#pragma once
// The opaque solids of a layout's room model (room::RoomModel::solids():
// walls, lintels, sills, the walls above windows, opaque door leaves,
// railing bases, and the joints between walls, so no light passes a
// corner), for line tests towards the sun.
//
// The solids are filed on a uniform plan grid; a ray visits only the cells
// it crosses below the highest solid's top, so a test costs about the same
// whatever the size of the layout. Borrows the model, which must outlive
// it; a query marks the solids it tried, so one object serves one thread.

#include <cstdint>
#include <vector>

#include "room/RoomModel.h"

namespace quantities {

class ModelOccluders {
 public:
  explicit ModelOccluders(const room::RoomModel& model);

  const std::vector<room::Solid>& solids() const { return model_.solids(); }

  // Whether the ray from (px, py, pz) along the horizontal unit (dx, dz),
  // rising `slope` metres per metre, meets a solid beyond its start. A
  // non-null `hint` is tried first (shade comes in spells); it is set to the
  // solid that blocked.
  bool Blocked(double px, double py, double pz, double dx, double dz, double slope,
               const room::Solid*& hint) const;

  // The same test against one solid.
  static bool Hits(const room::Solid& solid, double px, double py, double pz, double dx, double dz, double slope);

 private:
  size_t CellIndex(int ix, int iz) const { return static_cast<size_t>(iz) * static_cast<size_t>(nx_) + static_cast<size_t>(ix); }

  const room::RoomModel& model_;
  double minX_ = 0.0, minZ_ = 0.0, maxX_ = 0.0, maxZ_ = 0.0;
  double cell_ = 1.0;
  int nx_ = 0, nz_ = 0;
  double maxTop_ = 0.0;
  std::vector<std::vector<std::uint32_t>> cells_;  // solids overlapping each cell (by bounding box)
  mutable std::vector<std::uint32_t> tried_;       // per solid: the last query that tried it
  mutable std::uint32_t query_ = 0;
};

}  // namespace quantities
