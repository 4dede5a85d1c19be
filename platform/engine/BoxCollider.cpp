#include "BoxCollider.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {

bool BoxCollider::RaycastLocal(Vector3 origin, Vector3 direction, float maxT, float& t,
                               Vector3& normal) const {
  // Slabs: the entry is the latest of the three entering planes, the exit
  // the earliest leaving one.
  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float half = std::fabs(size[axis]) * 0.5f;
    const float lo = center[axis] - half;
    const float hi = center[axis] + half;
    const float o = origin[axis];
    const float d = direction[axis];
    if (d == 0.0f) {
      if (o < lo || o > hi) return false;
      continue;
    }
    float t0 = (lo - o) / d;
    float t1 = (hi - o) / d;
    float sign = -1.0f;  // entering through the low face: normal along -axis
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1.0f;
    }
    if (t0 > tEnter) {
      tEnter = t0;
      enterAxis = axis;
      enterSign = sign;
    }
    if (t1 < tExit) tExit = t1;
    if (tEnter > tExit) return false;
  }
  // No entering plane, or an entry behind the origin: the origin is inside
  // (or the box lies behind the ray).
  if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxT) return false;
  t = tEnter;
  normal = Vector3{};
  normal[enterAxis] = enterSign;
  return true;
}

}  // namespace engine
