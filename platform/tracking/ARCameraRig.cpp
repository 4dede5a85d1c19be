/*
 * Sets the camera's lens once in Start, then copies the tracked pose in each LateUpdate.
 */
#include "tracking/ARCameraRig.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "tracking/TrackingService.h"

namespace tracking {

void ARCameraRig::Start() {
  if (auto* camera = gameObject()->GetComponent<engine::Camera>()) camera->fieldOfView = fieldOfView;
}

void ARCameraRig::LateUpdate() {
  TrackingService* service = TrackingService::Current();
  // Without a service the transform keeps its last pose.
  if (!service) return;
  const Pose pose = service->CameraPose();
  transform()->SetPosition(pose.position);
  transform()->SetRotation(pose.rotation);
}

}  // namespace tracking
