#pragma once
// The phone's services as the application reaches them, the way it reaches
// the engine through engine::Runtime::Current(): the newest live Phone is
// current (a SimulatedPhone today). Main thread only.
//
//   device::Phone::Current().compass().SetEnabled(true);
//   if (device::Phone::Current().network().reachability() == NetworkReachability::NotReachable) ...

#include <filesystem>

#include "device/CameraFlash.h"
#include "device/Compass.h"
#include "device/Device.h"
#include "device/LocationService.h"
#include "device/Network.h"

namespace device {

class Phone {
 public:
  Phone();
  virtual ~Phone();
  Phone(const Phone&) = delete;
  Phone& operator=(const Phone&) = delete;

  // Precondition: HasCurrent().
  static Phone& Current();
  static bool HasCurrent();

  virtual Compass& compass() = 0;
  virtual LocationService& location() = 0;
  virtual const Network& network() const = 0;
  virtual const CameraFlash& flash() const = 0;
  virtual Device& device() = 0;

  // The app's own storage folder that survives restarts (layout files).
  // Empty until set (the command line resolves it); an app that finds it
  // empty must not write anything.
  const std::filesystem::path& persistentDataPath() const { return persistentDataPath_; }
  void SetPersistentDataPath(std::filesystem::path path) { persistentDataPath_ = std::move(path); }

 private:
  std::filesystem::path persistentDataPath_;
};

}  // namespace device
