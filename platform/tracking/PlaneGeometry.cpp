/*
 * Turns lists of corner points into checked planes and answers two-dimensional questions about
 * their polygons. Build refuses bad input step by step, from corner count to flatness and
 * orientation, then projects the corners into plane space and looks for crossing edges. It writes
 * its result only after the last check, so a failed call leaves the caller's plane as it was.
 * Triangulate and ContainsLocal work on the plane-space polygon that Build stores. No state is
 * shared between calls.
 */
#include "tracking/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/Quaternion.h"

namespace tracking {
namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Twice the signed area of triangle o, a, b: positive when it runs counter-clockwise. For (0,0),
// (1,0), (0,1) it gives 1.
float Cross2(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Tests only the bounding box of a and b, so p must already be known to lie on their line.
bool OnSegment(Vector2 p, Vector2 a, Vector2 b) {
  return std::min(a.x, b.x) - 1e-6f <= p.x && p.x <= std::max(a.x, b.x) + 1e-6f &&
         std::min(a.y, b.y) - 1e-6f <= p.y && p.y <= std::max(a.y, b.y) + 1e-6f;
}

bool SegmentsTouch(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  const float eps = 1e-9f;
  // Each pair tells on which sides of one segment's line the other's ends lie; a true crossing
  // needs opposite signs in both pairs. The diagonals (0,0)-(2,2) and (0,2)-(2,0) give -4, 4, 4,
  // -4. Values near zero mean an end on the line, which the checks further down handle.
  const float d1 = Cross2(c, d, a), d2 = Cross2(c, d, b), d3 = Cross2(a, b, c), d4 = Cross2(a, b, d);
  if (((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) && ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps)))
    return true;
  if (std::fabs(d1) <= eps && OnSegment(a, c, d)) return true;
  if (std::fabs(d2) <= eps && OnSegment(b, c, d)) return true;
  if (std::fabs(d3) <= eps && OnSegment(c, a, b)) return true;
  if (std::fabs(d4) <= eps && OnSegment(d, a, b)) return true;
  return false;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Counter-clockwise triangle; points on an edge count as inside, so an ear
  // touching another corner is not clipped.
  return Cross2(a, b, p) >= 0.0f && Cross2(b, c, p) >= 0.0f && Cross2(c, a, p) >= 0.0f;
}

std::string Format(const char* fmt, double a, double b = 0.0) {
  char buf[160];
  // A format with one placeholder simply ignores b; text beyond 159 characters is cut off.
  std::snprintf(buf, sizeof buf, fmt, a, b);
  return buf;
}

}  // namespace

bool Plane::ContainsLocal(Vector2 p) const {
  bool inside = false;
  const size_t n = polygon.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2 a = polygon[i], b = polygon[j];
    // Counts edges crossed by a ray towards +x. Comparing with > on both ends counts a corner
    // shared by two edges once and skips level edges, so the division below cannot be by zero.
    if ((a.y > p.y) != (b.y > p.y)) {
      const float x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

// Shoelace formula, positive for counter-clockwise corners; Triangulate relies on the sign.
// Summing in double limits the rounding when large terms cancel.
float PlaneGeometry::SignedArea(const std::vector<Vector2>& polygon) {
  double sum = 0.0;
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = polygon[i], b = polygon[(i + 1) % n];
    sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(sum * 0.5);
}

bool PlaneGeometry::SelfIntersects(const std::vector<Vector2>& polygon) {
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
      if (SegmentsTouch(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n])) return true;
    }
  }
  return false;
}

std::vector<int> PlaneGeometry::Triangulate(const std::vector<Vector2>& polygon) {
  std::vector<int> out;
  const int n = static_cast<int>(polygon.size());
  if (n < 3) return out;
  std::vector<int> ring(n);
  for (int i = 0; i < n; ++i) ring[i] = i;
  // The ear test assumes counter-clockwise order. Only the index ring is reversed, so the output
  // still refers to the caller's corner order.
  if (SignedArea(polygon) < 0.0f) std::reverse(ring.begin(), ring.end());
  int guard = 0;
  while (ring.size() > 3 && guard++ < n * n) {
    const int m = static_cast<int>(ring.size());
    bool clipped = false;
    for (int k = 0; k < m; ++k) {
      const int ia = ring[(k + m - 1) % m], ib = ring[k], ic = ring[(k + 1) % m];
      const Vector2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
      if (Cross2(a, b, c) <= 0.0f) continue;  // reflex or flat corner
      bool empty = true;
      for (int q : ring) {
        if (q == ia || q == ib || q == ic) continue;
        if (InTriangle(polygon[q], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      ring.erase(ring.begin() + k);
      clipped = true;
      // The ring has changed, so m and the neighbour indices are stale; start over on the shorter
      // ring.
      break;
    }
    if (!clipped) break;  // not simple after all; keep what was clipped
  }
  // The last three corners form the final triangle, making n - 2 in all. A counter-clockwise
  // square gives 3,0,1 and then 1,2,3.
  if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

bool PlaneGeometry::Build(std::string id, PlaneLabel label, const std::vector<Vector3>& corners, Plane& out,
                          std::string& problem) {
  const size_t n = corners.size();
  if (n < 3) {
    problem = "a polygon needs at least 3 points, got " + std::to_string(n);
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    // The index wraps, so a list that repeats its first corner at the end is refused too.
    if (Vector3::Distance(corners[i], corners[(i + 1) % n]) < kMinEdge) {
      problem = "points " + std::to_string(i) + " and " + std::to_string((i + 1) % n) + " are the same point";
      return false;
    }
  }
  // Normal and centroid (Newell's method: robust for concave polygons).
  Vector3 sum{}, centroid{};
  for (size_t i = 0; i < n; ++i) {
    // For a closed polygon this sum points along the normal and is twice the area long, so a 1 m
    // square gives length 2.
    sum += Vector3::Cross(corners[i], corners[(i + 1) % n]);
    centroid += corners[i];
  }
  centroid = centroid / static_cast<float>(n);
  const float area = sum.magnitude() * 0.5f;
  if (area < kMinArea) {
    problem = "the points enclose no area (all on one line?)";
    return false;
  }
  Vector3 normal = sum / (2.0f * area);
  for (size_t i = 0; i < n; ++i) {
    const float off = std::fabs(Vector3::Dot(corners[i] - centroid, normal));
    if (off > kPlanarTolerance) {
      problem = Format("not planar: point %g lies %.3f m off the plane of the others", static_cast<double>(i), off);
      return false;
    }
  }
  const bool horizontal = label != PlaneLabel::Wall;
  Quaternion rotation;
  if (horizontal) {
    // The absolute value accepts either corner order; the normal is set to straight up afterwards.
    if (std::fabs(normal.y) < 0.9998f) {  // about 1 degree
      problem = "a floor or table top must be horizontal, but its points are not at one height";
      return false;
    }
    float lo = corners[0].y, hi = corners[0].y;
    for (const Vector3& c : corners) lo = std::min(lo, c.y), hi = std::max(hi, c.y);
    // The angle check alone is too loose for large surfaces: a 1 degree tilt passes it, yet over 3
    // m it is about 5 cm of height.
    if (hi - lo > kPlanarTolerance) {
      problem = Format("a floor or table top must be horizontal, but its heights differ by %.3f m", hi - lo);
      return false;
    }
    normal = Vector3::up();
    rotation = Quaternion::identity();
  } else {
    if (std::fabs(normal.y) > 0.02f) {  // about 1 degree
      problem = "a wall must be vertical, but its points do not lie in a vertical plane";
      return false;
    }
    // Removing the small vertical part makes the normal exactly perpendicular to up, so the
    // rotation below can map local Z to up and local Y to the normal without bending either.
    normal = Vector3{normal.x, 0.0f, normal.z}.normalized();
    rotation = Quaternion::LookRotation(Vector3::up(), normal);
  }
  // Plane-space coordinates around the centroid, then re-centred on the
  // bounding rectangle.
  const Quaternion inverse = Quaternion::Inverse(rotation);
  std::vector<Vector2> local(n);
  float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
  for (size_t i = 0; i < n; ++i) {
    const Vector3 l = inverse * (corners[i] - centroid);
    local[i] = {l.x, l.z};
    minX = std::min(minX, l.x), maxX = std::max(maxX, l.x);
    minZ = std::min(minZ, l.z), maxZ = std::max(maxZ, l.z);
  }
  if (SelfIntersects(local)) {
    problem = "the polygon's edges cross each other";
    return false;
  }
  // The centroid need not be the middle of the rectangle: local x from -1 to 3 gives mid 1, and
  // the stored polygon then runs from -2 to 2.
  const Vector2 mid{(minX + maxX) * 0.5f, (minZ + maxZ) * 0.5f};
  Vector3 centre = centroid + rotation * Vector3{mid.x, 0.0f, mid.y};
  if (horizontal) {
    float y = 0.0f;
    for (const Vector3& c : corners) y += c.y;
    centre.y = y / static_cast<float>(n);
  }
  out = Plane{};
  out.id = std::move(id);
  out.label = label;
  out.type = horizontal ? PlaneType::HorizontalUpwardFacing : PlaneType::Vertical;
  out.centerPose = Pose{centre, rotation};
  out.polygon.resize(n);
  out.worldPolygon.resize(n);
  for (size_t i = 0; i < n; ++i) {
    out.polygon[i] = local[i] - mid;
    // Rebuilt from the flattened outline, so these points lie on the plane and may differ slightly
    // from the corners passed in.
    out.worldPolygon[i] = centre + rotation * Vector3{out.polygon[i].x, 0.0f, out.polygon[i].y};
  }
  out.extentX = maxX - minX;
  out.extentZ = maxZ - minZ;
  out.trackingState = TrackingState::Stopped;
  return true;
}

}  // namespace tracking
