/*
 * Turns a polygon into triangles by working on a shrinking list of vertex indices. Each pass cuts
 * off one convex corner whose triangle holds no other remaining vertex. The sign of the summed
 * area gives the winding and multiplies every cross product, so both windings go through the same
 * tests.
 */
#include "render/PolygonTriangles.h"

namespace render {
namespace {

using engine::Vector2;

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The comparisons are strict: a vertex lying exactly on an edge does not count as inside and does
// not block the ear.
bool Inside(Vector2 p, Vector2 a, Vector2 b, Vector2 c, float sign) {
  return Cross(a, b, p) * sign > 0.0f && Cross(b, c, p) * sign > 0.0f && Cross(c, a, p) * sign > 0.0f;
}

}  // namespace

std::vector<int> PolygonTriangles(const std::vector<Vector2>& polygon) {
  std::vector<int> out;
  const int n = static_cast<int>(polygon.size());
  if (n < 3) return out;
  float area = 0.0f;
  for (int i = 0; i < n; ++i) area += Cross({0, 0}, polygon[i], polygon[(i + 1) % n]);
  const float sign = area >= 0.0f ? 1.0f : -1.0f;
  std::vector<int> left(n);
  for (int i = 0; i < n; ++i) left[i] = i;
  // Every pass removes one index, so n - 2 passes finish: a square takes two and gives six
  // indices.
  int guard = 0;
  while (left.size() > 2 && guard < n * n) {
    ++guard;
    bool clipped = false;
    const int m = static_cast<int>(left.size());
    for (int i = 0; i < m; ++i) {
      const int ia = left[(i + m - 1) % m], ib = left[i], ic = left[(i + 1) % m];
      const Vector2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
      if (Cross(a, b, c) * sign <= 0.0f) continue;  // reflex or flat corner
      bool ear = true;
      for (int j : left)
        if (j != ia && j != ib && j != ic && Inside(polygon[j], a, b, c, sign)) {
          ear = false;
          break;
        }
      if (!ear) continue;
      out.insert(out.end(), {ia, ib, ic});
      left.erase(left.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) {
      // Only flat corners left (collinear points): drop one and go on.
      left.erase(left.begin());
    }
  }
  return out;
}

}  // namespace render
