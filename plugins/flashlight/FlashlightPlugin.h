#pragma once
// Registers the flashlight plug-in's class with the bridge. Its objects read
// `flash`, which must outlive every object made from the registry.

namespace bridge {
class Registry;
}
namespace device {
class CameraFlash;
}

namespace flashlight {

void RegisterFlashlightPlugin(bridge::Registry& registry, const device::CameraFlash& flash);

}  // namespace flashlight
