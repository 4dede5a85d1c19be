/*
 * Turns a screen pixel into a ray and finds where rays or points meet planes, all in tracking
 * space. For a hit test the ray from ScreenPointToRay goes into Cast. Cast and PlaneUnder end in
 * the same step: the inverse of the centre rotation brings the point into plane space, where
 * ContainsLocal decides. No state is kept between calls, and the plane pointers returned are the
 * ones passed in.
 */
#include "tracking/PlaneRayCast.h"

#include <algorithm>
#include <cmath>

#include "engine/Mathf.h"
#include "engine/Quaternion.h"

namespace tracking {

using engine::Quaternion;
using engine::Vector3;

engine::Ray PlaneRayCast::ScreenPointToRay(const Pose& pose, float fieldOfView, int width, int height,
                                           engine::Vector2 pixel) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float tanHalf = std::tan(fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
  const float aspect = h > 0.0f ? w / h : 1.0f;
  const float nx = w > 0.0f ? pixel.x / w * 2.0f - 1.0f : 0.0f;
  const float ny = h > 0.0f ? pixel.y / h * 2.0f - 1.0f : 0.0f;
  // On a 1000 x 2000 screen at 60 degrees, pixel (1000, 1000) gives nx 1, ny 0, tanHalf 0.577 and
  // aspect 0.5, so local is (0.289, 0, 1).
  const Vector3 local{nx * tanHalf * aspect, ny * tanHalf, 1.0f};
  return engine::Ray{pose.position, pose.rotation * local};
}

std::vector<HitResult> PlaneRayCast::Cast(const engine::Ray& ray, const std::vector<const Plane*>& planes) {
  std::vector<HitResult> hits;
  if (ray.direction.sqrMagnitude() == 0.0f) return hits;
  for (const Plane* plane : planes) {
    const Vector3 n = plane->normal();
    const Vector3 c = plane->centerPose.position;
    const float side = Vector3::Dot(n, ray.origin - c);
    if (plane->type == PlaneType::HorizontalUpwardFacing && side <= 0.0f) continue;  // from below
    const float denom = Vector3::Dot(n, ray.direction);
    if (std::fabs(denom) < 1e-6f) continue;  // parallel
    // From 1.5 above a floor with direction (0, -0.5, 1), side is 1.5 and denom -0.5, so t is 3.
    const float t = -side / denom;
    if (t <= 0.0f) continue;  // behind the camera
    Vector3 p = ray.GetPoint(t);
    p -= n * Vector3::Dot(n, p - c);  // exactly on the plane
    const Vector3 local = Quaternion::Inverse(plane->centerPose.rotation) * (p - c);
    if (!plane->ContainsLocal({local.x, local.z})) continue;
    hits.push_back({Pose{p, plane->centerPose.rotation}, t, plane});
  }
  // Stable, so planes at equal distance keep the order in which the caller listed them.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const HitResult& a, const HitResult& b) { return a.distance < b.distance; });
  return hits;
}

const Plane* PlaneRayCast::PlaneUnder(Vector3 point, const std::vector<const Plane*>& planes, float tolerance) {
  const Plane* best = nullptr;
  float bestDistance = tolerance;
  for (const Plane* plane : planes) {
    const Vector3 offset = point - plane->centerPose.position;
    const float distance = std::fabs(Vector3::Dot(plane->normal(), offset));
    // bestDistance starts at the tolerance and shrinks with each match, so one test serves both
    // limits. On a tie the later plane wins.
    if (distance > bestDistance) continue;
    const Vector3 local = Quaternion::Inverse(plane->centerPose.rotation) * offset;
    if (!plane->ContainsLocal({local.x, local.z})) continue;
    best = plane;
    bestDistance = distance;
  }
  return best;
}

}  // namespace tracking
