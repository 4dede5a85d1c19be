/*
 * Starts a simulated phone inside a world and takes it down again in an order that leaves no
 * global pointing at a destroyed object.
 */
#include "PhoneInWorld.h"

#include "device/LocalClock.h"
#include "scenario/SimulatedPhoneSetup.h"
#include "scenes/AppStart.h"

namespace cli {

std::unique_ptr<PhoneInWorld> PhoneInWorld::Start(const tracking::World& world, const std::filesystem::path& data,
                                                  std::string& error) {
  std::unique_ptr<PhoneInWorld> run(new PhoneInWorld());
  run->phone.SetPersistentDataPath(data);
  if (!scenario::ApplyWorld(world, run->phone)) {
    error = "clock.timeZone: no time zone named '" + world.timeZone + "' in the tz database";
    return nullptr;
  }
  run->service_.emplace(world);
  // The service lives inside the heap object, which cannot be copied, so this address holds until
  // the destructor clears it.
  tracking::TrackingService::SetCurrent(&*run->service_);
  return run;
}

PhoneInWorld::~PhoneInWorld() {
  while (!rt.roots().empty()) rt.DestroyImmediate(rt.roots().back());
  // Empty when Start failed at ApplyWorld.
  if (service_) {
    scenes::ResetAppState();
    tracking::TrackingService::SetCurrent(nullptr);
  }
  // The phone's clock keeps the world's zone for this run only.
  device::LocalClock::SetFixedZone(std::nullopt);
}

}  // namespace cli
