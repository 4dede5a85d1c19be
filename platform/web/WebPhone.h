#pragma once
// The phone's services in the browser, bound to one runtime: the page feeds
// the sensors and answers (see each service), the application sees only the
// narrow interfaces through device::Phone::Current(). The runtime must
// outlive the phone. Main thread only.

#include "device/Device.h"
#include "device/Phone.h"
#include "web/WebCameraFlash.h"
#include "web/WebCompass.h"
#include "web/WebLocationService.h"
#include "web/WebNetwork.h"

namespace web {

class WebPhone : public device::Phone {
 public:
  explicit WebPhone(engine::Runtime& runtime) : device_(runtime) {}

  device::Compass& compass() override { return compass_; }
  device::LocationService& location() override { return location_; }
  const device::Network& network() const override { return network_; }
  const device::CameraFlash& flash() const override { return flash_; }
  device::Device& device() override { return device_; }

  WebCompass& webCompass() { return compass_; }
  WebLocationService& webLocation() { return location_; }
  WebNetwork& webNetwork() { return network_; }
  WebCameraFlash& webFlash() { return flash_; }

 private:
  WebCompass compass_;
  WebLocationService location_;
  WebNetwork network_;
  WebCameraFlash flash_;
  device::Device device_;
};

}  // namespace web
