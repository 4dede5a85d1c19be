/*
 * Snap works on the floor in x and z and passes y through. It reduces vertical planes to foot
 * lines, keeps those close to the point, then prefers a crossing of two of them over the nearest
 * single line. LevelledHit is independent of it and slides a hit along the camera's line of sight
 * onto the levelled plane. Neither keeps state between calls.
 */
#include "measure/WallCornerSnap.h"

#include <cmath>
#include <optional>

namespace {

using engine::Vector3;

// A wall's foot on the floor, in x and z.
struct WallLine {
  float cx, cz;   // centre
  float dx, dz;   // unit direction along the wall
  float half;     // half its length
};

std::optional<WallLine> FootOf(const tracking::Plane& plane) {
  if (plane.type != tracking::PlaneType::Vertical) return std::nullopt;
  const Vector3 along = plane.centerPose.right();
  // Only the horizontal part of the plane's x axis counts, rescaled to unit length so that Measure
  // gives true distances; with almost none left, the wall has no usable direction.
  const float len = std::hypot(along.x, along.z);
  if (len < 1e-4f) return std::nullopt;
  return WallLine{plane.centerPose.position.x, plane.centerPose.position.z, along.x / len, along.z / len,
                  plane.extentX * 0.5f};
}

// Signed distance across the line and position along it.
void Measure(const WallLine& w, float x, float z, float& across, float& along) {
  const float rx = x - w.cx, rz = z - w.cz;
  along = rx * w.dx + rz * w.dz;
  // The sign tells the side: for a wall along +x, a point 0.03 further in z gives -0.03. Snap
  // needs that sign to move the point back.
  across = rx * w.dz - rz * w.dx;
}

}  // namespace

WallCornerSnap::Result WallCornerSnap::Snap(Vector3 point, const std::vector<const tracking::Plane*>& planes,
                                            float distance) {
  std::vector<WallLine> near;
  for (const tracking::Plane* plane : planes) {
    if (!plane) continue;
    const std::optional<WallLine> w = FootOf(*plane);
    if (!w) continue;
    float across, along;
    Measure(*w, point.x, point.z, across, along);
    if (std::fabs(across) <= distance && std::fabs(along) <= w->half + distance) near.push_back(*w);
  }
  if (near.empty()) return {point, Kind::None};

  // Two walls that meet at an angle: their corner, when it is close.
  std::optional<Vector3> best;
  // A point 0.05 from each of two perpendicular walls is about 0.071 from their corner, beyond
  // distance itself but within the 0.075 allowed here.
  float bestDistance = distance * 1.5f;
  for (size_t i = 0; i < near.size(); ++i)
    for (size_t j = i + 1; j < near.size(); ++j) {
      const WallLine& a = near[i];
      const WallLine& b = near[j];
      const float cross = a.dx * b.dz - a.dz * b.dx;
      if (std::fabs(cross) < 0.34f) continue;  // within 20 degrees of parallel
      // Distance from a's centre along a to the crossing. It may lie past either wall's end; only
      // the distance to the point limits it.
      const float t = ((b.cx - a.cx) * b.dz - (b.cz - a.cz) * b.dx) / cross;
      const Vector3 corner{a.cx + a.dx * t, point.y, a.cz + a.dz * t};
      const float d = std::hypot(corner.x - point.x, corner.z - point.z);
      if (d <= bestDistance) {
        bestDistance = d;
        best = corner;
      }
    }
  if (best) return {*best, Kind::Corner};

  // Otherwise onto the nearest wall's foot.
  const WallLine* nearest = nullptr;
  float nearestAcross = 0.0f;
  for (const WallLine& w : near) {
    float across, along;
    Measure(w, point.x, point.z, across, along);
    if (!nearest || std::fabs(across) < std::fabs(nearestAcross)) {
      nearest = &w;
      nearestAcross = across;
    }
  }
  const Vector3 onWall{point.x - nearest->dz * nearestAcross, point.y, point.z + nearest->dx * nearestAcross};
  return {onWall, Kind::Wall};
}

Vector3 WallCornerSnap::LevelledHit(const tracking::HitResult& hit, Vector3 cameraPosition) {
  const Vector3 p = hit.pose.position;
  if (!hit.plane) return p;
  const tracking::Plane& plane = *hit.plane;
  const Vector3 c = plane.centerPose.position;
  const Vector3 n = plane.normal();
  // Found level (to float rounding): nothing to lay straight.
  constexpr float kLevel = 1e-5f;
  if (plane.type == tracking::PlaneType::Vertical ? std::fabs(n.y) < kLevel : 1.0f - n.y < kLevel) return p;
  Vector3 normal;
  if (plane.type == tracking::PlaneType::Vertical) {
    const float len = std::hypot(n.x, n.z);
    if (len < 1e-4f) return p;
    normal = {n.x / len, 0.0f, n.z / len};
  } else {
    normal = Vector3::up();
  }
  const float off = Vector3::Dot(normal, p - c);
  const Vector3 sight = p - cameraPosition;
  const float towards = Vector3::Dot(normal, sight);
  if (std::fabs(towards) < 1e-4f * sight.magnitude()) return p;  // seen edge-on: leave it
  // With the camera at height 1.5, the floor at 0 and a hit at 0.02, off is 0.02 and towards
  // -1.48, so the hit moves about 1.35% further along the sight and lands at 0.
  return p - sight * (off / towards);
}
