#include "quantities/ModelOccluders.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantities {
namespace {

constexpr double kStart = 1e-6;  // metres: a ray does not hit what it starts on

// The ray's parameter range inside the slab |o + t d| <= h; false when none.
bool Slab(double o, double d, double h, double& enter, double& exit) {
  if (std::fabs(d) < 1e-12) return std::fabs(o) <= h;
  double t0 = (-h - o) / d, t1 = (h - o) / d;
  if (t0 > t1) std::swap(t0, t1);
  enter = std::max(enter, t0);
  exit = std::min(exit, t1);
  return enter <= exit;
}

}  // namespace

ModelOccluders::ModelOccluders(const std::vector<RoomQuantities>& rooms, WallDimensions walls) {
  const double H = walls.height, half = walls.thickness * 0.5;
  for (const RoomQuantities& room : rooms) {
    for (const RunSegment& s : room.segments) {
      const ToolClass& c = s.cls;
      switch (c.kind) {
        case PartKind::Wall: Add(s, 0.0, H, half); break;
        case PartKind::Railing: Add(s, 0.0, half, half); break;  // the base, T / 2 high
        case PartKind::DoorOpening:
        case PartKind::Door:
        case PartKind::Window:
        case PartKind::FrenchWindow:
          Add(s, c.top, H, half);
          if (c.sill > 0.0f) Add(s, 0.0, c.sill, half);
          if (c.opaqueLeaf) Add(s, 0.0, c.top, half);
          break;
        case PartKind::GlassWall:
        case PartKind::Floor:
        case PartKind::Unknown: break;
      }
    }
  }
}

void ModelOccluders::Add(const RunSegment& s, double bottom, double top, double halfThickness) {
  const double dx = s.b.x - s.a.x, dz = s.b.z - s.a.z;
  const double planLength = std::hypot(dx, dz);
  if (!(planLength > 0.0) || !(top > bottom)) return;
  OccluderBox box;
  box.cx = (s.a.x + s.b.x) * 0.5;
  box.cz = (s.a.z + s.b.z) * 0.5;
  box.ux = dx / planLength;
  box.uz = dz / planLength;
  box.halfLength = s.length * 0.5;  // the builder sizes pieces by the measured length
  box.halfThickness = halfThickness;
  box.bottom = bottom;
  box.top = top;
  boxes_.push_back(box);
}

bool ModelOccluders::Hits(const OccluderBox& box, double px, double py, double pz, double dx, double dz,
                          double slope) {
  const double ox = px - box.cx, oz = pz - box.cz;
  const double oAlong = ox * box.ux + oz * box.uz, oAcross = -ox * box.uz + oz * box.ux;
  const double dAlong = dx * box.ux + dz * box.uz, dAcross = -dx * box.uz + dz * box.ux;
  double enter = kStart, exit = std::numeric_limits<double>::infinity();
  if (!Slab(oAlong, dAlong, box.halfLength, enter, exit)) return false;
  if (!Slab(oAcross, dAcross, box.halfThickness, enter, exit)) return false;
  // Heights rise along the ray: it is inside the box's height over [enter, exit]
  // when it enters below the top and leaves above the bottom.
  return py + slope * enter < box.top && py + slope * exit > box.bottom;
}

}  // namespace quantities
