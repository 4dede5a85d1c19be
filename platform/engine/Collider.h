#pragma once
// Base of the shapes that physics queries (Physics.h) cast rays against.
//
// A collider describes a shape in its object's local space; Raycast takes a
// world-space ray through the object's localToWorldMatrix, so translation,
// rotation and non-uniform scale anywhere up the hierarchy (shear included)
// are honoured: the ray goes into local space, the shape is intersected
// there, and the hit point, normal and distance come back in world space.
//
// Solid shapes (box, cylinder, convex mesh) report where the ray enters
// them. A ray that starts inside a solid does not hit it, so a ray cast from
// within a piece still finds what lies beyond it.
//
// While its component is enabled on an active object the collider is listed
// with the physics queries of its Runtime (OnEnable adds it, OnDisable takes
// it out); the queries also skip colliders marked for destruction. The list
// is why OnEnable and OnDisable are final here.

#include <cstddef>

#include "Component.h"
#include "Ray.h"
#include "RaycastHit.h"
#include "Vector3.h"

namespace engine {

class Collider : public Component {
 public:
  // Nearest hit with distance <= maxDistance along worldRay. On a hit fills
  // every field of `hit` (collider = this); on a miss leaves `hit` alone.
  // Works whether or not the collider is enabled; Physics does the filtering.
  virtual bool Raycast(const Ray& worldRay, float maxDistance, RaycastHit& hit) const;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  // The shape's own test, in local space. The local ray is
  // origin + t * direction where t is also the world distance (direction is
  // the world unit direction mapped into local space, so not unit length).
  // Returns the entry t in [0, maxT] and the local surface normal there (any
  // length, not zero, facing against direction).
  virtual bool RaycastLocal(Vector3 origin, Vector3 direction, float maxT, float& t,
                            Vector3& normal) const = 0;

 private:
  friend class Physics;
  static constexpr size_t kNotListed = static_cast<size_t>(-1);
  size_t physicsSlot_ = kNotListed;  // index in the Runtime's collider list
};

}  // namespace engine
