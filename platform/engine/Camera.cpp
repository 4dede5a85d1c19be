/*
 * Converts between screen pixels and world space, and finds the main camera. Both conversions use
 * the tangent of half the vertical field of view and the screen's aspect ratio, computed afresh on
 * each call, so a resize needs no update step here.
 */
#include "Camera.h"

#include <cmath>

#include "GameObject.h"
#include "Mathf.h"
#include "Quaternion.h"
#include "Runtime.h"
#include "Transform.h"

namespace engine {
namespace {
float TanHalfFov(float fieldOfView) { return std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad); }
}  // namespace

Camera* Camera::main() {
  if (!Runtime::HasCurrent()) return nullptr;
  for (GameObject* g : Runtime::Current().FindGameObjectsWithTag("MainCamera"))
    for (const auto& c : g->components())
      if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->isActiveAndEnabled()) return camera;
  return nullptr;
}

int Camera::pixelWidth() const { return runtime().screen().width; }
int Camera::pixelHeight() const { return runtime().screen().height; }

float Camera::aspect() const {
  const int h = pixelHeight();
  // A screen of zero height yields 1 instead of a division by zero.
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Ray Camera::ScreenPointToRay(Vector2 pixel) const {
  const float w = static_cast<float>(pixelWidth());
  const float h = static_cast<float>(pixelHeight());
  const float tanHalf = TanHalfFov(fieldOfView);
  // Point on the plane one metre in front of the camera, in camera space.
  const float nx = w > 0.0f ? pixel.x / w * 2.0f - 1.0f : 0.0f;
  const float ny = h > 0.0f ? pixel.y / h * 2.0f - 1.0f : 0.0f;
  // On an 800 x 600 screen at 60 degrees, pixel (800, 300) gives nx = 1, ny = 0 and a point near
  // (0.77, 0, 1). Its z of 1 is why scaling by nearClipPlane below lands on the near plane.
  const Vector3 local{nx * tanHalf * aspect(), ny * tanHalf, 1.0f};
  const Transform* t = transform();
  const Quaternion rotation = t->rotation();
  return Ray{t->position() + rotation * (local * nearClipPlane), rotation * local};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Transform* t = transform();
  const Vector3 local = Quaternion::Inverse(t->rotation().normalized()) * (world - t->position());
  const float tanHalf = TanHalfFov(fieldOfView);
  // Avoids dividing by zero for a point level with the camera; the returned depth is still the
  // real 0.
  const float z = local.z != 0.0f ? local.z : 1e-20f;
  const float nx = local.x / (z * tanHalf * aspect());
  const float ny = local.y / (z * tanHalf);
  return {(nx + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
          (ny + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), local.z};
}

}  // namespace engine
