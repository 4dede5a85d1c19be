#pragma once
// Sets the simulated phone's device switches from a world file: screen,
// compass, location fix and switch, network. The AR switches stay with the
// tracking service, which reads them from the same world.

namespace device {
class SimulatedPhone;
}
namespace tracking {
struct World;
}

namespace scenario {

void ApplyWorld(const tracking::World& world, device::SimulatedPhone& phone);

}  // namespace scenario
