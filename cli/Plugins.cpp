#include "Plugins.h"

#include "ads/AdsPlugin.h"
#include "bridge/Registry.h"
#include "flashlight/FlashlightPlugin.h"

namespace cli {

void RegisterPlugins(const device::CameraFlash& flash) {
  bridge::Registry& registry = bridge::Registry::Default();
  registry.Unregister("com.nimbrel.flashlight.LightManager");
  registry.Unregister("com.nimbrel.ads.BannerAd");
  flashlight::RegisterFlashlightPlugin(registry, flash);
  ads::RegisterAdsPlugin(registry);
}

}  // namespace cli
