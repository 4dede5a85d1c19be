#pragma once
// Cuts a polygon, given as 2D points in order, into triangles by ear
// clipping. The points are copied at construction; the object is a value
// and owns nothing else.
//
// Triangulate() returns three indices per triangle into the points, every
// triangle winding clockwise in the points' x-y plane whichever way the
// corners run: upwards-facing for a floor whose 2D points are the world
// (x, z). Rings that visit a corner more than once are cut soundly too:
// a corner given twice in a row counts once, a stub (out to a corner and
// straight back) adds no area and is dropped, and where the ring touches
// itself (two rooms sharing a corner, a keyhole) the second visit of a
// corner does not block the ears at the first. Corners closer than
// kSamePoint are one. A ring that still cannot be cut completely
// (self-crossing, or only collinear corners left) returns the triangles
// found before the attempts ran out; nothing is reported. Fewer than 3
// points give no triangles. Cost: each candidate ear is tested against every
// remaining corner, cubic in the number of corners at worst.

#include <vector>

#include "engine/Vector2.h"

class Triangulator {
 public:
  explicit Triangulator(std::vector<engine::Vector2> points);

  std::vector<int> Triangulate() const;
  // Signed area by the shoelace sum: positive for counter-clockwise corners.
  float Area() const;
  // Whether the corner at ring position v, between u and w, is an ear of
  // the first m entries of the ring V: it turns counter-clockwise and no
  // other remaining corner lies inside it or on its edges.
  bool Snip(int u, int v, int w, int m, const std::vector<int>& V) const;
  // True when P lies inside the triangle A, B, C (counter-clockwise) or on
  // one of its edges or corners.
  static bool InsideTriangle(engine::Vector2 A, engine::Vector2 B, engine::Vector2 C,
                             engine::Vector2 P);

  static constexpr float kSamePoint = 1e-4f;  // 0.1 mm for a floor in metres
  static bool SamePoint(engine::Vector2 a, engine::Vector2 b);

 private:
  // Drops repeated corners and stubs from the ring, until none is left.
  void RemoveSpikes(std::vector<int>& V) const;
  // Signed shoelace area of the ring V of point indices.
  float RingArea(const std::vector<int>& V) const;
  // Appends the ears of ring V (counter-clockwise overall), split first at
  // corners where two loops turning the same way meet.
  void CutRing(std::vector<int> V, std::vector<int>& indices) const;
  // Plain ear clipping of ring V; stops when no ear is left.
  void ClipEars(std::vector<int> V, std::vector<int>& indices) const;

  std::vector<engine::Vector2> m_points;
};
