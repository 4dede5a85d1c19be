#pragma once
// The simulated phone's flash switch; a phone has one unless a world says not.

#include "device/CameraFlash.h"

namespace device {

class SimulatedCameraFlash : public CameraFlash {
 public:
  bool hasFlash() const override { return hasFlash_; }
  void SetHasFlash(bool has) { hasFlash_ = has; }

 private:
  bool hasFlash_ = true;
};

}  // namespace device
