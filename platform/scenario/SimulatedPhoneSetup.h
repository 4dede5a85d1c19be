#pragma once
// Sets the simulated phone's device switches from a world file: screen,
// compass, location fix and switch, network. The AR switches stay with the
// tracking service, which reads them from the same world. The world's
// compass heading is that of the tracking space's +z; the compass adds the
// turn of the current tracking service's camera pose (SimulatedCompass.h),
// so a world's north is fixed in the room whichever way the phone looks.
// A world that names a time zone fixes the phone clock's zone to it
// (process-wide, device::LocalClock::SetFixedZone), as a phone's clock shows
// the time where the room is; the caller puts the machine's zone back when
// the phone goes. False, with the rest applied and the zone left as it was,
// when the tz database has no such zone.

namespace device {
class SimulatedPhone;
}
namespace tracking {
struct World;
}

namespace scenario {

bool ApplyWorld(const tracking::World& world, device::SimulatedPhone& phone);

}  // namespace scenario
