#pragma once
// Whether the camera has a torch: the page looks at the back camera track's
// capabilities (only while it may use the camera) and reports it.

#include "device/CameraFlash.h"

namespace web {

class WebCameraFlash : public device::CameraFlash {
 public:
  bool hasFlash() const override { return hasFlash_; }
  void SetHasFlash(bool has) { hasFlash_ = has; }

 private:
  bool hasFlash_ = false;
};

}  // namespace web
