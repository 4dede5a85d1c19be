#pragma once
// Native side of the flashlight plug-in, Java class
// "com.nimbrel.flashlight.LightManager":
//
//   boolean init()            prepares the camera flash; true when done
//   boolean isSupportFlash()  whether the phone's back camera has a flash
//
// Reads the phone through device::CameraFlash, which must outlive it.

#include "device/CameraFlash.h"

namespace flashlight {

class LightManager {
 public:
  static constexpr const char* kJavaClass = "com.nimbrel.flashlight.LightManager";

  explicit LightManager(const device::CameraFlash& flash) : flash_(&flash) {}

  bool init();
  bool isSupportFlash() const;
  bool initialised() const { return initialised_; }

 private:
  const device::CameraFlash* flash_;
  bool initialised_ = false;
};

}  // namespace flashlight
