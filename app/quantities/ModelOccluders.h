#pragma once
// The solid parts of a layout's 3D model as upright boxes, for line tests
// towards the sun. Each segment gives the boxes its element builder makes
// opaque: a wall from the floor to the wall height; above every opening the
// lintel (from the opening's top); below a window its sill wall; an opaque
// door's leaf; a railing's base. Boxes are centred on the segment, as long
// as it and as thick as the walls. Glass walls, glazed leaves and unknown
// tools block nothing. Owns its boxes; read-only after construction.

#include <vector>

#include "quantities/LayoutQuantities.h"

namespace quantities {

struct OccluderBox {
  double cx = 0.0, cz = 0.0;  // centre in plan
  double ux = 0.0, uz = 0.0;  // unit direction along the segment
  double halfLength = 0.0;
  double halfThickness = 0.0;
  double bottom = 0.0, top = 0.0;  // heights above the floor line
};

class ModelOccluders {
 public:
  ModelOccluders(const std::vector<RoomQuantities>& rooms, WallDimensions walls);

  const std::vector<OccluderBox>& boxes() const { return boxes_; }

  // Whether the ray from (px, py, pz) along the horizontal unit (dx, dz),
  // rising `slope` metres per metre, meets `box` beyond the start.
  static bool Hits(const OccluderBox& box, double px, double py, double pz, double dx, double dz, double slope);

 private:
  void Add(const RunSegment& s, double bottom, double top, double halfThickness);
  std::vector<OccluderBox> boxes_;
};

}  // namespace quantities
