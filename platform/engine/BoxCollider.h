#pragma once
// A solid box, axis-aligned in its object's local space: `center` and
// `size` in local units (a negative size counts as its absolute value). The
// default is the unit cube centred on the origin, the shape of the cube
// primitive.

#include "Collider.h"
#include "Vector3.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};

 protected:
  bool RaycastLocal(Vector3 origin, Vector3 direction, float maxT, float& t,
                    Vector3& normal) const override;
};

}  // namespace engine
