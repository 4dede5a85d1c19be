#pragma once
// Cuts a simple polygon, given as 2D points in order, into triangles by ear
// clipping. The points are copied at construction; the object is a value
// and owns nothing else.
//
// Triangulate() returns three indices per triangle into the points. On
// success every triangle winds clockwise in the points' x-y plane, whichever
// way the corners run, which is upwards-facing for a floor whose 2D points
// are the world (x, z). A ring that cannot be cut completely (self-crossing,
// repeated corners, or only collinear corners left) returns the triangles
// found before the attempts ran out, unreversed, so they wind
// counter-clockwise; nothing is reported. Fewer than 3 points give no
// triangles. Cost: each candidate ear is tested against every remaining
// corner, cubic in the number of corners at worst.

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

 private:
  std::vector<engine::Vector2> m_points;
};
