#pragma once
// A plan point or direction in metres: x is world x, z is world z (the plan
// is the x-z projection of the AR world, y up).

#include <cmath>

namespace room {

struct PlanVec {
  double x = 0.0;
  double z = 0.0;

  friend PlanVec operator+(PlanVec a, PlanVec b) { return {a.x + b.x, a.z + b.z}; }
  friend PlanVec operator-(PlanVec a, PlanVec b) { return {a.x - b.x, a.z - b.z}; }
  friend PlanVec operator*(PlanVec a, double s) { return {a.x * s, a.z * s}; }
  friend PlanVec operator*(double s, PlanVec a) { return {a.x * s, a.z * s}; }
  bool operator==(const PlanVec&) const = default;

  double Length() const { return std::hypot(x, z); }
  // Unit vector; (0, 0) stays (0, 0).
  PlanVec Normalized() const {
    const double l = Length();
    return l > 0.0 ? PlanVec{x / l, z / l} : PlanVec{};
  }
  // A quarter turn from +x towards +z.
  PlanVec Perp() const { return {-z, x}; }
};

inline double Dot(PlanVec a, PlanVec b) { return a.x * b.x + a.z * b.z; }
inline double Cross(PlanVec a, PlanVec b) { return a.x * b.z - a.z * b.x; }

}  // namespace room
