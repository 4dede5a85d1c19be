#include "Collider.h"

#include <cmath>

#include "GameObject.h"
#include "Matrix4x4.h"
#include "Physics.h"
#include "Transform.h"

namespace engine {

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

void Collider::OnEnable() { Physics::Register(this); }
void Collider::OnDisable() { Physics::Unregister(this); }

bool Collider::Raycast(const Ray& worldRay, float maxDistance, RaycastHit& hit) const {
  if (!(maxDistance >= 0.0f)) return false;  // negative or NaN
  const Vector3 dir = worldRay.direction.normalized();
  if (dir.sqrMagnitude() == 0.0f) return false;

  const Matrix4x4 toLocal = transform()->worldToLocalMatrix();  // zero when the scale is singular
  const Vector3 origin = toLocal.MultiplyPoint3x4(worldRay.origin);
  const Vector3 direction = toLocal.MultiplyVector(dir);
  if (direction.sqrMagnitude() == 0.0f) return false;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;

  float t = 0.0f;
  Vector3 n;
  if (!RaycastLocal(origin, direction, maxDistance, t, n)) return false;

  // Normals map by the inverse transpose of the linear part, which keeps
  // them perpendicular to the surface under non-uniform scale and shear.
  const auto& w = toLocal.m;
  const Vector3 worldNormal{w[0][0] * n.x + w[1][0] * n.y + w[2][0] * n.z,
                            w[0][1] * n.x + w[1][1] * n.y + w[2][1] * n.z,
                            w[0][2] * n.x + w[1][2] * n.y + w[2][2] * n.z};
  hit.point = worldRay.origin + dir * t;
  hit.normal = worldNormal.normalized();
  hit.distance = t;
  hit.collider = const_cast<Collider*>(this);
  return true;
}

}  // namespace engine
