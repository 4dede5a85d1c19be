#include "layout/CameraRotateAround.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Mathf.h"
#include "engine/Physics.h"
#include "engine/Quaternion.h"
#include "engine/RaycastHit.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace {

engine::Quaternion OrbitRotation(float pitch, float yaw) { return engine::Quaternion::Euler(pitch, yaw, 0.0f); }

engine::Vector3 OrbitPosition(engine::Vector3 centre, engine::Quaternion rotation, float distance) {
  return centre - (rotation * engine::Vector3::forward()) * distance;
}

}  // namespace

float CameraRotateAround::ClampAngle(float angle, float min, float max) {
  // Whole turns are taken off exactly (fmod is exact), so the result is the
  // one that adding or subtracting 360 one turn at a time would give, without
  // looping forever on angles too large for a float step of 360.
  if (std::isfinite(angle)) {
    if (angle < -360.0f) {
      angle = std::fmod(angle, 360.0f);
      // Taking off single turns while the angle is beyond the limit would stop at the limit
      // itself, so -720 gives -360 and not 0; 725 gives 5.
      if (angle == 0.0f) angle = -360.0f;
    } else if (angle > 360.0f) {
      angle = std::fmod(angle, 360.0f);
      if (angle == 0.0f) angle = 360.0f;
    }
  }
  return engine::Mathf::Clamp(angle, min, max);
}

void CameraRotateAround::Set(engine::Transform* at, float radius) {
  target = at;
  distance = ClampAngle(radius, static_cast<float>(distanceMin), static_cast<float>(distanceMax));
  transform()->SetLocalPosition({0.0f, distance, 0.0f});
  if (target) transform()->LookAt(target->position(), engine::Vector3::up());
}

void CameraRotateAround::Start() {
  const engine::Vector3 euler = transform()->eulerAngles();
  // The names cross over: eulerAngles_x holds the yaw, a turn about y, and eulerAngles_y the
  // pitch.
  eulerAngles_x = euler.y;
  eulerAngles_y = euler.x;
}

void CameraRotateAround::LateUpdate() {
  // Drag and Pinch use target without a test and rely on this one. Three or more touches do
  // nothing.
  if (!target) return;
  const engine::Input& input = runtime().input();
  const int count = input.touchCount();
  if (count == 1) {
    const engine::Touch& finger = input.GetTouch(0);
    if (finger.phase == engine::TouchPhase::Moved) Drag(finger.deltaPosition.x, finger.deltaPosition.y);
  } else if (count == 2) {
    const engine::Touch& a = input.GetTouch(0);
    const engine::Touch& b = input.GetTouch(1);
    if (a.phase == engine::TouchPhase::Moved || b.phase == engine::TouchPhase::Moved)
      Pinch(engine::Vector2::Distance(a.position, b.position));
  }
}

void CameraRotateAround::Orbit(float pitch, float yaw) {
  if (!target) return;
  eulerAngles_x = yaw;
  eulerAngles_y = ClampAngle(pitch, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  const engine::Quaternion rotation = OrbitRotation(eulerAngles_y, eulerAngles_x);
  transform()->SetRotation(rotation);
  transform()->SetPosition(OrbitPosition(target->position(), rotation, distance));
}

void CameraRotateAround::Drag(float dx, float dy) {
  Orbit(eulerAngles_y - dy * ySpeed * 0.02f, eulerAngles_x + dx * xSpeed * distance * 0.02f);
}

void CameraRotateAround::Pinch(float fingerDistance) {
  currentDistance = fingerDistance;
  // Zero means there is no earlier finger distance to compare with, so this call just records one.
  if (lastDistance == 0.0f) {
    lastDistance = fingerDistance;
    return;
  }
  const float lo = static_cast<float>(distanceMin);
  const float hi = static_cast<float>(distanceMax);
  // The step is fixed however far the fingers moved; spreading them brings the camera closer.
  if (fingerDistance > lastDistance)
    distance = engine::Mathf::Clamp(distance - MouseScrollWheelSensitivity, lo, hi);
  else if (fingerDistance < lastDistance)
    distance = engine::Mathf::Clamp(distance + MouseScrollWheelSensitivity, lo, hi);

  // Tested against where the camera stands now, before this frame's move.
  const engine::Vector3 centre = target->position();
  engine::RaycastHit hit;
  if (engine::Physics::Linecast(centre, transform()->position(), hit, CollisionLayerMask))
    distance = engine::Vector3::Distance(centre, hit.point) - kWallGap;
  // Comes after the wall test because subtracting the gap can leave a tiny or negative distance,
  // which would put the camera on the far side of the target.
  if (distance < kPinchFloor) distance = kPinchFloor;

  // Just the position changes; the rotation already matches the stored angles.
  transform()->SetPosition(OrbitPosition(centre, OrbitRotation(eulerAngles_y, eulerAngles_x), distance));
  lastDistance = currentDistance;
}
