#pragma once
// The AR camera rig: put on the main camera, it follows the tracking
// service's camera pose every frame and takes the phone's field of view, so
// that a ray cast from a screen point and a hit test at the same pixel agree.
// Runs in LateUpdate, after the session's per-frame update has refreshed the
// frame.

#include "engine/Component.h"

namespace tracking {

class ARCameraRig : public engine::Component {
 public:
  float fieldOfView = 60.0f;  // vertical degrees; the scene copies the phone's

  void Start() override;
  void LateUpdate() override;
};

}  // namespace tracking
