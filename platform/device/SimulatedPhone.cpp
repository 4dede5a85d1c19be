/*
 * Hands the runtime's clock to the location service and the runtime itself to the device services.
 */
#include "device/SimulatedPhone.h"

#include "engine/Runtime.h"

namespace device {

SimulatedPhone::SimulatedPhone(engine::Runtime& runtime) : location_(runtime.clock()), device_(runtime) {}

}  // namespace device
