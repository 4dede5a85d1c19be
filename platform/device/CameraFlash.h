#pragma once
// Whether the phone's back camera has a flash that can serve as a torch.

namespace device {

class CameraFlash {
 public:
  virtual ~CameraFlash() = default;
  virtual bool hasFlash() const = 0;
};

}  // namespace device
