#pragma once
// The simulated phone in a world, as `halvorn demo` and `halvorn sim` run
// it: the phone keeps its files in the data folder and reads the world's
// clock and sensors, and the world's tracking service is the current one.
// When it goes, the app's scene goes first, before the state it uses; then
// the app's state, the current service and the clock's zone are put back.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "device/SimulatedPhone.h"
#include "engine/Runtime.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/World.h"

namespace cli {

class PhoneInWorld {
 public:
  // Null, with `error` saying what in the world file is wrong, when the
  // world cannot be applied to the phone.
  static std::unique_ptr<PhoneInWorld> Start(const tracking::World& world, const std::filesystem::path& data,
                                             std::string& error);
  ~PhoneInWorld();
  PhoneInWorld(const PhoneInWorld&) = delete;
  PhoneInWorld& operator=(const PhoneInWorld&) = delete;

  engine::Runtime rt;
  device::SimulatedPhone phone{rt};
  tracking::SimulatedTrackingService& service() { return *service_; }

 private:
  PhoneInWorld() = default;
  std::optional<tracking::SimulatedTrackingService> service_;
};

}  // namespace cli
