#include "layout/Triangulator.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>

namespace {

// An ear's corner must turn with a cross product of at least the smallest
// positive float: any strictly positive turn counts, a straight or reflex
// corner does not.
constexpr float kMinTurn = std::numeric_limits<float>::denorm_min();

float Cross(engine::Vector2 a, engine::Vector2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

Triangulator::Triangulator(std::vector<engine::Vector2> points) : m_points(std::move(points)) {}

float Triangulator::Area() const {
  const size_t n = m_points.size();
  float sum = 0.0f;
  for (size_t p = n - 1, q = 0; q < n; p = q++)
    sum += m_points[p].x * m_points[q].y - m_points[q].x * m_points[p].y;
  return sum * 0.5f;
}

bool Triangulator::InsideTriangle(engine::Vector2 A, engine::Vector2 B, engine::Vector2 C,
                                  engine::Vector2 P) {
  return Cross(C - B, P - B) >= 0.0f && Cross(B - A, P - A) >= 0.0f && Cross(A - C, P - C) >= 0.0f;
}

bool Triangulator::Snip(int u, int v, int w, int m, const std::vector<int>& V) const {
  const engine::Vector2 A = m_points[static_cast<size_t>(V[static_cast<size_t>(u)])];
  const engine::Vector2 B = m_points[static_cast<size_t>(V[static_cast<size_t>(v)])];
  const engine::Vector2 C = m_points[static_cast<size_t>(V[static_cast<size_t>(w)])];
  if ((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x) < kMinTurn) return false;
  for (int p = 0; p < m; ++p) {
    if (p == u || p == v || p == w) continue;
    if (InsideTriangle(A, B, C, m_points[static_cast<size_t>(V[static_cast<size_t>(p)])])) return false;
  }
  return true;
}

std::vector<int> Triangulator::Triangulate() const {
  std::vector<int> indices;
  const int n = static_cast<int>(m_points.size());
  if (n < 3) return indices;
  indices.reserve(static_cast<size_t>(n - 2) * 3);

  // The ring runs counter-clockwise whichever way the corners were given.
  std::vector<int> V(static_cast<size_t>(n));
  const bool counterClockwise = Area() > 0.0f;
  for (int i = 0; i < n; ++i) V[static_cast<size_t>(i)] = counterClockwise ? i : n - 1 - i;

  int m = n;
  int attempts = 2 * m;  // reset after every ear; running out means no ear is left
  for (int v = m - 1; m > 2;) {
    if (attempts <= 0) return indices;  // partial and unreversed: see the header
    --attempts;
    int u = v;
    if (u >= m) u = 0;
    v = u + 1;
    if (v >= m) v = 0;
    int w = v + 1;
    if (w >= m) w = 0;
    if (Snip(u, v, w, m, V)) {
      indices.push_back(V[static_cast<size_t>(u)]);
      indices.push_back(V[static_cast<size_t>(v)]);
      indices.push_back(V[static_cast<size_t>(w)]);
      V.erase(V.begin() + v);
      --m;
      attempts = 2 * m;
    }
  }
  // Ears were cut counter-clockwise; reversing the list turns each triangle
  // clockwise (the engine's front face) and puts the last ear first.
  std::reverse(indices.begin(), indices.end());
  return indices;
}
