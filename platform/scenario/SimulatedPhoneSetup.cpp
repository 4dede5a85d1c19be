/*
 * Transfers the settings of a described world to the simulated phone: screen, compass, location,
 * network and time zone. The compass gets callbacks, so its turn is asked for later, while the
 * other values are set once.
 */
#include "scenario/SimulatedPhoneSetup.h"

#include <cstdint>

#include "device/LocalClock.h"
#include "device/SimulatedPhone.h"
#include "engine/Runtime.h"
#include "tracking/TrackingService.h"
#include "tracking/World.h"

namespace scenario {

bool ApplyWorld(const tracking::World& world, device::SimulatedPhone& phone) {
  phone.SetScreenSize(world.screenWidth, world.screenHeight);
  phone.device().runtime().screen().pixelsPerPoint = world.pixelsPerPoint;
  phone.SetCompassHeadings(world.trueHeading, world.trueHeading);
  // The compass turns with the phone the current tracking service reports.
  phone.simulatedCompass().SetTurnSource([] {
    const tracking::TrackingService* service = tracking::TrackingService::Current();
    return service ? service->CameraPose().rotation : engine::Quaternion::identity();
  });
  if (world.noise.headingJitter > 0.0f) {
    // The noise is captured by copy, so the callback does not depend on the world staying alive.
    // The counter lives in the lambda and gives successive readings the indices 0, 1, 2 and so on.
    phone.simulatedCompass().SetErrorSource([noise = world.noise, reading = std::uint64_t{0}]() mutable {
      return noise.HeadingError(reading++);
    });
  } else {
    phone.simulatedCompass().SetErrorSource({});
  }
  phone.SetLocationEnabledByUser(world.location.enabled);
  device::LocationInfo fix;
  fix.latitude = static_cast<float>(world.location.latitude);
  fix.longitude = static_cast<float>(world.location.longitude);
  fix.altitude = static_cast<float>(world.location.altitude);
  fix.horizontalAccuracy = world.location.horizontalAccuracy;
  phone.SetLocationFix(fix);
  phone.SetReachability(world.networkReachable ? device::NetworkReachability::ReachableViaLocalAreaNetwork
                                               : device::NetworkReachability::NotReachable);
  // Without a time zone the clock is left alone and the result is true. False means that the zone
  // was refused, with the other settings already applied.
  return world.timeZone.empty() || device::LocalClock::SetFixedZone(world.timeZone);
}

}  // namespace scenario
