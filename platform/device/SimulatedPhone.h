#pragma once
// Every device service of the simulated phone in one place, bound to one
// runtime, with plain setters for the switches a world file carries. The
// application sees it as device::Phone::Current() and only through the
// narrow interfaces (Compass, LocationService, Network, CameraFlash,
// Device); the world-file reader and tests use the setters. The runtime must
// outlive the phone.

#include "device/Device.h"
#include "device/Phone.h"
#include "device/SimulatedCameraFlash.h"
#include "device/SimulatedCompass.h"
#include "device/SimulatedLocationService.h"
#include "device/SimulatedNetwork.h"

namespace device {

class SimulatedPhone : public Phone {
 public:
  explicit SimulatedPhone(engine::Runtime& runtime);

  Compass& compass() override { return compass_; }
  LocationService& location() override { return location_; }
  const Network& network() const override { return network_; }
  const CameraFlash& flash() const override { return flash_; }
  Device& device() override { return device_; }

  // --- switches
  void SetCompassHeadings(float trueHeading, float magneticHeading) {
    compass_.SetHeadings(trueHeading, magneticHeading);
  }
  void SetLocationEnabledByUser(bool enabled) { location_.SetEnabledByUser(enabled); }
  void SetLocationInitSeconds(double seconds) { location_.SetInitSeconds(seconds); }
  void SetLocationFailsToStart(bool fails) { location_.SetFailsToStart(fails); }
  void SetLocationFix(const LocationInfo& fix) { location_.SetFix(fix); }
  void SetReachability(NetworkReachability reachability) { network_.SetReachability(reachability); }
  void SetHasFlash(bool has) { flash_.SetHasFlash(has); }
  void SetScreenSize(int width, int height) { device_.SetScreenSize(width, height); }
  void SetOrientation(engine::ScreenOrientation orientation) { device_.SetOrientation(orientation); }

  // The concrete simulations, for whoever needs more than the switches.
  SimulatedCompass& simulatedCompass() { return compass_; }
  SimulatedLocationService& simulatedLocation() { return location_; }
  SimulatedNetwork& simulatedNetwork() { return network_; }
  SimulatedCameraFlash& simulatedFlash() { return flash_; }

 private:
  SimulatedCompass compass_;
  SimulatedLocationService location_;
  SimulatedNetwork network_;
  SimulatedCameraFlash flash_;
  Device device_;
};

}  // namespace device
