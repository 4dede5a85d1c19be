/*
 * Builds, combines, blends and decomposes rotation quaternions. Construction from directions goes
 * through FromToRotation or a matrix of axes, and eulerAngles also reads its angles from a matrix.
 * Zero-length directions and near-zero quaternions give the identity instead of a division by
 * zero. The two products do not normalise, so rotating a vector without scaling it needs a unit
 * quaternion.
 */
#include "Quaternion.h"

#include <algorithm>
#include <cmath>

#include "Mathf.h"
#include "Matrix4x4.h"

namespace engine {

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // A quaternion stores half the angle: 90 degrees about Y gives y = w = sin 45 = 0.7071.
  auto half = [](float deg) { return deg * Mathf::Deg2Rad * 0.5f; };
  Quaternion qx{std::sin(half(xDeg)), 0, 0, std::cos(half(xDeg))};
  Quaternion qy{0, std::sin(half(yDeg)), 0, std::cos(half(yDeg))};
  Quaternion qz{0, 0, std::sin(half(zDeg)), std::cos(half(zDeg))};
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  float h = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f);
  // The cross product vanishes when up and f are parallel, or when up is zero, which leaves no
  // right axis to normalise.
  if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
  r = r.normalized();
  Vector3 u = Vector3::Cross(f, r);
  Matrix4x4 m = Matrix4x4::identity();
  // The columns are the images of +X, +Y and +Z. For forward = +X and up = +Y, r is (0, 0, -1), so
  // +X turns to -Z.
  m.m[0][0] = r.x; m.m[0][1] = u.x; m.m[0][2] = f.x;
  m.m[1][0] = r.y; m.m[1][1] = u.y; m.m[1][2] = f.y;
  m.m[2][0] = r.z; m.m[2][1] = u.z; m.m[2][2] = f.z;
  return m.rotation();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized();
  Vector3 b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
  float d = Vector3::Dot(a, b);
  // At d = -1 both the cross product and 1 + d below become zero, so a half turn needs an axis
  // chosen separately.
  if (d < -0.999999f) {
    // Opposite: pick the coordinate axis least aligned with a.
    float ax = std::fabs(a.x), ay = std::fabs(a.y), az = std::fabs(a.z);
    Vector3 pick;
    if (ax < ay) {
      pick = ax < az ? Vector3::right() : Vector3::forward();
    } else {
      pick = ay < az ? Vector3::up() : Vector3::forward();
    }
    Vector3 axis = Vector3::Cross(a, pick).normalized();
    // w is the cosine of half of 180 degrees, hence zero.
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  Vector3 c = Vector3::Cross(a, b);
  // The parts are proportional to sin and 1 + cos of the angle, which normalising turns into the
  // sine and cosine of half of it. From +X to +Y this is (0, 0, 1, 1), or 0.7071 for z and w.
  Quaternion q{c.x, c.y, c.z, 1.0f + d};
  return q.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from pushing
  // acos out of its domain.
  float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  // The cutoff makes angles below roughly 0.16 degrees come back as exactly 0.
  return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float d = Dot(a, b);
  // Negating b leaves its rotation unchanged but makes the blend take the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Here sin(theta) is near zero and the weights below would lose precision, so a normalised
  // straight blend stands in.
  if (d > 0.9995f) {
    Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                 a.w + (b.w - a.w) * t};
    return q.normalized();
  }
  float theta = std::acos(d);
  float sa = std::sin((1 - t) * theta) / std::sin(theta);
  float sb = std::sin(t * theta) / std::sin(theta);
  return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::eulerAngles() const {
  Matrix4x4 m = Matrix4x4::Rotate(normalized());
  // m = Ry * Rx * Rz: m12 = -sin(x), m02 = sin(y)cos(x), m22 = cos(y)cos(x),
  // m10 = cos(x)sin(z), m11 = cos(x)cos(z). atan2 keeps x exact near +-90.
  const double m10 = m.m[1][0], m11 = m.m[1][1], m12 = m.m[1][2];
  const double cx = std::sqrt(m10 * m10 + m11 * m11);
  const double ex = std::atan2(-m12, cx);
  double ey, ez;
  if (cx > 1e-6) {
    ey = std::atan2(m.m[0][2], m.m[2][2]);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: fold z into y.
    ey = std::atan2(-m.m[2][0], m.m[0][0]);
    ez = 0.0;
  }
  constexpr double toDeg = 180.0 / 3.14159265358979323846;
  return {Mathf::Repeat360(static_cast<float>(ex * toDeg)), Mathf::Repeat360(static_cast<float>(ey * toDeg)),
          Mathf::Repeat360(static_cast<float>(ez * toDeg))};
}

Quaternion Quaternion::operator*(Quaternion o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vector3 q{x, y, z};
  // For 90 degrees about Y and v = +Z, t is (1.4142, 0, 0); the sum is (0, 0, 1) + (1, 0, 0) + (0,
  // 0, -1), which is +X.
  Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

}  // namespace engine
