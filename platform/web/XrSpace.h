#pragma once
// WebXR's reference space is right-handed (y up, the viewer looks along -z);
// the engine's is left-handed (y up, the camera looks along +z). Mirroring z
// maps one onto the other: positions (x, y, z) -> (x, y, -z), rotation
// quaternions (x, y, z, w) -> (-x, -y, z, w). The map is its own inverse.

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace web {

inline engine::Vector3 XrToEngine(float x, float y, float z) { return {x, y, -z}; }
inline engine::Quaternion XrToEngine(float x, float y, float z, float w) { return {-x, -y, z, w}; }

}  // namespace web
