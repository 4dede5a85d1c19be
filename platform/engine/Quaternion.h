#pragma once
// Rotation quaternion (x, y, z, w) in the engine's left-handed, y-up frame.
//
// Conventions:
//  - Euler angles are degrees, applied z first, then x, then y
//    (q = Ry * Rx * Rz); eulerAngles() reads them back with each angle in [0, 360).
//  - q * v rotates the vector v; (a * b) * v == a * (b * v).
//  - LookRotation(forward, up) turns +Z onto forward and +Y towards up.

#include "Vector3.h"

namespace engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quaternion&) const = default;

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Rotation turning +Z onto forward with +Y as close to up as possible.
  // A zero forward gives the identity; an up parallel to forward falls back
  // to the shortest rotation from +Z.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  // Shortest rotation turning direction from onto direction to. For opposite
  // directions it turns 180 degrees about an axis perpendicular to from,
  // built from the coordinate axis least aligned with from.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle in degrees between two rotations.
  static float Angle(Quaternion a, Quaternion b);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);

  Quaternion normalized() const;
  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;

  Quaternion operator*(Quaternion o) const;
  Vector3 operator*(Vector3 v) const;
};

}  // namespace engine
