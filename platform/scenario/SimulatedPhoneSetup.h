#pragma once
// Sets the simulated phone's device switches from a world file: screen,
// compass, location fix and switch, network. The AR switches stay with the
// tracking service, which reads them from the same world. The world's
// compass heading is that of the tracking space's +z; the compass adds the
// turn of the current tracking service's camera pose (SimulatedCompass.h),
// so a world's north is fixed in the room whichever way the phone looks.

namespace device {
class SimulatedPhone;
}
namespace tracking {
struct World;
}

namespace scenario {

void ApplyWorld(const tracking::World& world, device::SimulatedPhone& phone);

}  // namespace scenario
