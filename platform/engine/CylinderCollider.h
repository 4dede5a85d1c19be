#pragma once
// A solid closed cylinder along its object's local Y axis: `radius` and
// `height` in local units around `center` (negative values count as their
// absolute value). The default (radius 0.5, height 2, centred on the origin)
// is the shape of the cylinder primitive, so a cylinder object scaled
// (d, h / 2, d) is a post of diameter d and height h.

#include "Collider.h"
#include "Vector3.h"

namespace engine {

class CylinderCollider : public Collider {
 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2.0f;

 protected:
  bool RaycastLocal(Vector3 origin, Vector3 direction, float maxT, float& t,
                    Vector3& normal) const override;
};

}  // namespace engine
