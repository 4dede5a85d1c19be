#pragma once
// A 2D vector of doubles, for plan coordinates (metres, y = world z, up) and
// page coordinates (pixels or points, y down).

#include <cmath>

namespace layout2d {

struct Vec2 {
  double x = 0.0;
  double y = 0.0;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
  friend Vec2 operator*(double s, Vec2 a) { return {a.x * s, a.y * s}; }
  bool operator==(const Vec2&) const = default;

  double Length() const { return std::hypot(x, y); }
  // Unit vector; (0, 0) stays (0, 0).
  Vec2 Normalized() const {
    const double l = Length();
    return l > 0.0 ? Vec2{x / l, y / l} : Vec2{};
  }
  // Turned a quarter turn from +x towards +y.
  Vec2 Perp() const { return {-y, x}; }
};

inline double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace layout2d
