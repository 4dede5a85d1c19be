#pragma once
// The location service in the browser: Start asks the page for one fix from
// the Geolocation API (which asks the user's permission the first time),
// with a time-out. The page answers with SetFix or SetFailed; a refused
// permission also switches isEnabledByUser off, so that the next Start fails
// at once, as on a phone whose location switch is off.

#include "device/LocationService.h"

namespace web {

class WebLocationService : public device::LocationService {
 public:
  static constexpr int kTimeoutMs = 10000;

  bool isEnabledByUser() const override { return enabledByUser_; }
  device::LocationServiceStatus status() const override { return status_; }
  void Start() override;
  void Stop() override;
  device::LocationInfo lastData() const override;

  // --- the page's answers; ignored unless a start is waiting for one
  void SetFix(const device::LocationInfo& fix);
  void SetFailed(bool permissionRefused);

 private:
  bool enabledByUser_ = true;
  device::LocationServiceStatus status_ = device::LocationServiceStatus::Stopped;
  device::LocationInfo fix_{};
};

}  // namespace web
