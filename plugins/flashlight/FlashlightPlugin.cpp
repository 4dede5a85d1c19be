/*
 * Registers LightManager with a factory, since its constructor needs the flash; the factory keeps
 * only a reference, so the objects share one flash.
 */
#include "flashlight/FlashlightPlugin.h"

#include "bridge/Registry.h"
#include "flashlight/LightManager.h"

namespace flashlight {

void RegisterFlashlightPlugin(bridge::Registry& registry, const device::CameraFlash& flash) {
  registry
      .Register<LightManager>(LightManager::kJavaClass,
                              [&flash] { return std::make_unique<LightManager>(flash); })
      .Method("init", &LightManager::init)
      .Method("isSupportFlash", &LightManager::isSupportFlash);
}

}  // namespace flashlight
