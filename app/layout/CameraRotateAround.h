#pragma once
// Orbit camera of the 3D layout view. Keeps its object on a sphere around
// `target`, looking at it: one moving finger turns it (yaw grows with the
// distance, pitch clamped to [yMinLimit, yMaxLimit]), two fingers pinch it
// nearer or farther by a fixed step per moving frame, and a line test from
// the target keeps it 5 cm in front of the first piece on
// CollisionLayerMask, never nearer than 3 m. No inertia or smoothing.
//
// Angles: eulerAngles_x is the yaw about the vertical axis, eulerAngles_y
// the pitch (positive looks down); the rotation is pitch about x first, then
// yaw about y, no roll. The orbit position for a distance d is
// target - d * forward.
//
// Lifecycle: the 3D model builder adds the camera under the model root and
// calls Set() in the same frame, and may turn it with Orbit() before
// Start(); Start() then reads the yaw and pitch back from the camera's world
// rotation (pitch 90 after Set alone, yaw from the model root's turn).
// Until Set() there is no target and the late step does nothing. `target` is not owned: it is the builder's pivot object, which
// lives exactly as long as this camera. Main thread only.

#include "engine/Component.h"
#include "engine/Layers.h"

namespace engine {
class Transform;
}

class CameraRotateAround : public engine::Component {
 public:
  // Nearest distance a pinch or the line test may leave the camera at,
  // whatever distanceMin says.
  static constexpr float kPinchFloor = 3.0f;
  // Gap kept in front of a piece found by the line test, metres.
  static constexpr float kWallGap = 0.05f;

  engine::Transform* target = nullptr;
  float distance = 7.0f;        // metres from the target
  float eulerAngles_x = 0.0f;   // yaw, degrees
  float eulerAngles_y = 0.0f;   // pitch, degrees
  int distanceMax = 30;
  int distanceMin = 3;
  float xSpeed = 1.0f;
  int yMaxLimit = 60;
  int yMinLimit = 20;
  float ySpeed = 1.0f;
  float MouseScrollWheelSensitivity = 0.1f;  // metres per pinch frame
  int CollisionLayerMask = 1 << engine::LayerMask::Model;
  float currentDistance = 0.0f;  // pixels between the two fingers this frame
  float lastDistance = 0.0f;     // pixels at the last pinch frame; 0: none yet

  // Orbits `at` from straight above (local (0, distance, 0) under the
  // camera's parent), looking down; radius is clamped to
  // [distanceMin, distanceMax].
  void Set(engine::Transform* at, float radius);
  // Brings angle into [-360, 360] by whole turns (values beyond that come
  // back in (0, 360] or [-360, 0)), then clamps it to [min, max]. Infinite
  // angles clamp directly.
  static float ClampAngle(float angle, float min, float max);
  // Turns the camera to a pitch (clamped to [yMinLimit, yMaxLimit]) and a
  // yaw (world degrees, 0 looks along +z), on its sphere at `distance`;
  // nothing without a target.
  void Orbit(float pitch, float yaw);

  void Start() override;
  void LateUpdate() override;

 private:
  void Drag(float dx, float dy);
  void Pinch(float fingerDistance);
};
