#pragma once
// Matrices between the engine's frames and OpenGL's clip space. The engine
// is left-handed (a camera looks along +Z, +Y up, +X right); clip space keeps
// x right and y up and puts depth along +z, so no axis is mirrored and a face
// wound clockwise in the engine is clockwise on the screen.

#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace render {

// Camera space to clip space: vertical field of view in degrees, near and
// far distances in metres (near maps to depth -1, far to +1).
engine::Matrix4x4 PerspectiveMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane);
// A box in camera space to clip space: x in [-halfWidth, halfWidth], y in
// [-halfHeight, halfHeight], z in [nearPlane, farPlane].
engine::Matrix4x4 OrthographicMatrix(float halfWidth, float halfHeight, float nearPlane, float farPlane);
// World to camera space for a camera at `position` turned by `rotation`
// (scale ignored, as a camera's is).
engine::Matrix4x4 ViewMatrix(engine::Vector3 position, engine::Quaternion rotation);
// Column-major copy, what glUniformMatrix4fv takes without transposing.
void ToColumnMajor(const engine::Matrix4x4& m, float out[16]);
// Inverse transpose of the upper-left 3x3, column-major: turns normals.
void NormalMatrix(const engine::Matrix4x4& model, float out[9]);

}  // namespace render
