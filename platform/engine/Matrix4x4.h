#pragma once
// 4x4 float matrix, m[row][column], mapping column vectors: the translation
// sits in column 3 (m[0][3], m[1][3], m[2][3]).

#include "Quaternion.h"
#include "Vector3.h"

namespace engine {

struct Matrix4x4 {
  float m[4][4] = {};

  static Matrix4x4 identity();
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 s);
  // Translation * rotation * scale.
  static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;      // full transform, with perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;   // affine transform
  Vector3 MultiplyVector(Vector3 v) const;     // upper-left 3x3 only
  // General inverse; the zero matrix when singular.
  Matrix4x4 inverse() const;
  // Rotation of an orthonormal upper-left 3x3, converted branch-wise so it
  // is stable for every rotation (including half turns).
  Quaternion rotation() const;

  float operator()(int row, int col) const { return m[row][col]; }
  float& operator()(int row, int col) { return m[row][col]; }
};

}  // namespace engine
