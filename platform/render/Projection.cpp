/*
 * Builds projection and view matrices indexed m[row][column] for column vectors, so a chain
 * applies from right to left: projection * view * model. ToColumnMajor and NormalMatrix then lay a
 * finished matrix out for OpenGL uniforms.
 */
#include "render/Projection.h"

#include <cmath>

#include "engine/Mathf.h"

namespace render {

engine::Matrix4x4 PerspectiveMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane) {
  const float tanHalf = std::tan(fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
  engine::Matrix4x4 p;
  p.m[0][0] = 1.0f / (tanHalf * aspect);
  p.m[1][1] = 1.0f / tanHalf;
  // With near 1 and far 3 the two terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 /
  // 3 = 1.
  p.m[2][2] = (farPlane + nearPlane) / (farPlane - nearPlane);
  p.m[2][3] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
  // Clip w becomes the camera-space z, which makes distant things smaller after the divide.
  p.m[3][2] = 1.0f;
  return p;
}

engine::Matrix4x4 OrthographicMatrix(float halfWidth, float halfHeight, float nearPlane, float farPlane) {
  engine::Matrix4x4 p;
  p.m[0][0] = 1.0f / halfWidth;
  p.m[1][1] = 1.0f / halfHeight;
  // With near 1 and far 3 this is 1 and the offset -2, so depth is linear: z = 2 gives 0.
  p.m[2][2] = 2.0f / (farPlane - nearPlane);
  p.m[2][3] = -(farPlane + nearPlane) / (farPlane - nearPlane);
  p.m[3][3] = 1.0f;
  return p;
}

engine::Matrix4x4 ViewMatrix(engine::Vector3 position, engine::Quaternion rotation) {
  // The move comes first, then the inverse turn, so the camera's own position lands on the origin.
  return engine::Matrix4x4::Rotate(engine::Quaternion::Inverse(rotation.normalized())) *
         engine::Matrix4x4::Translate(position * -1.0f);
}

void ToColumnMajor(const engine::Matrix4x4& m, float out[16]) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out[c * 4 + r] = m.m[r][c];
}

void NormalMatrix(const engine::Matrix4x4& model, float out[9]) {
  const auto& a = model.m;
  // Cofactors of the 3x3 are the inverse transpose times the determinant;
  // the scale of a normal does not matter, the shader normalises it.
  const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
  const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
  const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
  const float c10 = a[0][2] * a[2][1] - a[0][1] * a[2][2];
  const float c11 = a[0][0] * a[2][2] - a[0][2] * a[2][0];
  const float c12 = a[0][1] * a[2][0] - a[0][0] * a[2][1];
  const float c20 = a[0][1] * a[1][2] - a[0][2] * a[1][1];
  const float c21 = a[0][2] * a[1][0] - a[0][0] * a[1][2];
  const float c22 = a[0][0] * a[1][1] - a[0][1] * a[1][0];
  const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
  // For a scale of (-1, 1, 1) the cofactors are (1, -1, -1) and det is -1; the flip gives (-1, 1,
  // 1).
  const float s = det < 0.0f ? -1.0f : 1.0f;  // a mirrored model keeps outward normals
  // Column-major of the cofactor matrix C (C[r][c] = cofactor of a[r][c]).
  out[0] = c00 * s; out[1] = c10 * s; out[2] = c20 * s;
  out[3] = c01 * s; out[4] = c11 * s; out[5] = c21 * s;
  out[6] = c02 * s; out[7] = c12 * s; out[8] = c22 * s;
}

}  // namespace render
