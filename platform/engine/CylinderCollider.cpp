#include "CylinderCollider.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {

bool CylinderCollider::RaycastLocal(Vector3 origin, Vector3 direction, float maxT, float& t,
                                    Vector3& normal) const {
  // The solid is the infinite cylinder x^2 + z^2 <= r^2 cut by the slab
  // |y| <= h / 2; the ray is inside both between the later of the two
  // entries and the earlier of the two exits. Double precision keeps thin
  // posts seen from afar accurate.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double r = std::fabs(static_cast<double>(radius));
  const double h = std::fabs(static_cast<double>(height)) * 0.5;
  const double ox = static_cast<double>(origin.x) - center.x;
  const double oy = static_cast<double>(origin.y) - center.y;
  const double oz = static_cast<double>(origin.z) - center.z;
  const double dx = direction.x, dy = direction.y, dz = direction.z;

  double tEnter = -kInf, tExit = kInf;
  bool enterSide = false;   // entered through the curved side
  double capSign = 0.0;     // entered through the cap at y = capSign * h

  if (dy == 0.0) {
    if (oy < -h || oy > h) return false;
  } else {
    double t0 = (-h - oy) / dy;
    double t1 = (h - oy) / dy;
    capSign = -1.0;
    if (t0 > t1) {
      std::swap(t0, t1);
      capSign = 1.0;
    }
    tEnter = t0;
    tExit = t1;
  }

  const double a = dx * dx + dz * dz;
  const double c = ox * ox + oz * oz - r * r;
  if (a <= 1e-18 * (a + dy * dy)) {  // parallel to the axis
    if (c > 0.0) return false;
  } else {
    const double b = ox * dx + oz * dz;  // half the linear coefficient
    const double disc = b * b - a * c;
    if (disc < 0.0) return false;
    // Stable roots of a t^2 + 2 b t + c = 0.
    const double q = -(b + std::copysign(std::sqrt(disc), b));
    double t0 = q / a;
    double t1 = q != 0.0 ? c / q : t0;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tEnter) {
      tEnter = t0;
      enterSide = true;
    }
    if (t1 < tExit) tExit = t1;
  }

  if (tEnter > tExit || tEnter == -kInf) return false;
  if (tEnter < 0.0 || tEnter > static_cast<double>(maxT)) return false;  // inside, or behind
  t = static_cast<float>(tEnter);
  if (enterSide) {
    normal = Vector3{static_cast<float>(ox + dx * tEnter), 0.0f, static_cast<float>(oz + dz * tEnter)};
    if (normal.sqrMagnitude() == 0.0f) normal = Vector3{static_cast<float>(-dx), 0.0f, static_cast<float>(-dz)};
  } else {
    normal = Vector3{0.0f, static_cast<float>(capSign), 0.0f};
  }
  return true;
}

}  // namespace engine
