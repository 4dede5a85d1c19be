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

bool Triangulator::SamePoint(engine::Vector2 a, engine::Vector2 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy <= kSamePoint * kSamePoint;
}

void Triangulator::RemoveSpikes(std::vector<int>& V) const {
  auto at = [&](size_t i) { return m_points[static_cast<size_t>(V[i % V.size()])]; };
  bool changed = true;
  while (changed && V.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < V.size() && V.size() >= 3; ++i) {
      const size_t next = (i + 1) % V.size();
      if (SamePoint(at(i), at(next))) {  // a corner given twice in a row
        V.erase(V.begin() + static_cast<std::ptrdiff_t>(next));
        changed = true;
      } else if (SamePoint(at(i + V.size() - 1), at(next))) {
        // Out to this corner and straight back: drop the tip and the return.
        const size_t first = std::min(i, next), second = std::max(i, next);
        V.erase(V.begin() + static_cast<std::ptrdiff_t>(second));
        V.erase(V.begin() + static_cast<std::ptrdiff_t>(first));
        changed = true;
      }
    }
  }
  if (V.size() < 3) V.clear();
}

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
    const engine::Vector2 P = m_points[static_cast<size_t>(V[static_cast<size_t>(p)])];
    // A second visit of one of the ear's own corners (where the ring touches
    // itself) does not block it.
    if (SamePoint(P, A) || SamePoint(P, B) || SamePoint(P, C)) continue;
    if (InsideTriangle(A, B, C, P)) return false;
  }
  return true;
}

float Triangulator::RingArea(const std::vector<int>& V) const {
  float sum = 0.0f;
  for (size_t p = V.size() - 1, q = 0; q < V.size(); p = q++) {
    const engine::Vector2 a = m_points[static_cast<size_t>(V[p])], b = m_points[static_cast<size_t>(V[q])];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum * 0.5f;
}

void Triangulator::CutRing(std::vector<int> V, std::vector<int>& indices) const {
  RemoveSpikes(V);
  if (V.size() < 3) return;
  // Where the ring comes back to a corner it visited before, it splits into
  // two loops. Loops turning the same way lie beside each other (rooms
  // sharing a corner) and are cut one by one; a loop turning the other way
  // is a hole or a crossing, left to the ear clipping of the whole ring.
  const size_t n = V.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 2; j < n; ++j) {
      if (!SamePoint(m_points[static_cast<size_t>(V[i])], m_points[static_cast<size_t>(V[j])])) continue;
      std::vector<int> inner(V.begin() + static_cast<std::ptrdiff_t>(i), V.begin() + static_cast<std::ptrdiff_t>(j));
      std::vector<int> outer(V.begin() + static_cast<std::ptrdiff_t>(j), V.end());
      outer.insert(outer.end(), V.begin(), V.begin() + static_cast<std::ptrdiff_t>(i));
      const float a = RingArea(inner), b = RingArea(outer);
      if ((a > 0.0f && b > 0.0f) || (a < 0.0f && b < 0.0f)) {
        CutRing(std::move(inner), indices);
        CutRing(std::move(outer), indices);
        return;
      }
    }
  }
  ClipEars(std::move(V), indices);
}

void Triangulator::ClipEars(std::vector<int> V, std::vector<int>& indices) const {
  int m = static_cast<int>(V.size());
  int attempts = 2 * m;  // reset after every ear; running out means no ear is left
  for (int v = m - 1; m > 2;) {
    if (attempts <= 0) return;  // no ear left: what was cut is kept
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
  CutRing(std::move(V), indices);

  // Ears were cut counter-clockwise; reversing the list turns each triangle
  // clockwise (the engine's front face) and puts the last ear first.
  std::reverse(indices.begin(), indices.end());
  return indices;
}
