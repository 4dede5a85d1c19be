#pragma once
// Registers the app's native plug-ins with the Java bridge, replacing any
// registered before in this process (each reads the phone it was given).

namespace device {
class CameraFlash;
}

namespace cli {

void RegisterPlugins(const device::CameraFlash& flash);

}  // namespace cli
