/*
 * Puts the native plug-ins into the process-wide bridge registry under their Java class names. Old
 * entries are removed first, so a repeated call binds the new flash and album folder.
 */
#include "Plugins.h"

#include "ads/AdsPlugin.h"
#include "bridge/Registry.h"
#include "flashlight/FlashlightPlugin.h"
#include "layout2d/Layout2dPlugin.h"

namespace cli {

void RegisterPlugins(const device::CameraFlash& flash, const std::filesystem::path& albumFolder) {
  bridge::Registry& registry = bridge::Registry::Default();
  registry.Unregister("com.nimbrel.flashlight.LightManager");
  registry.Unregister("com.nimbrel.ads.BannerAd");
  flashlight::RegisterFlashlightPlugin(registry, flash);
  ads::RegisterAdsPlugin(registry);
  // This removes and registers the plan renderer itself, so its name is absent from the removals
  // above.
  RegisterPlanRenderer(albumFolder);
}

void RegisterPlanRenderer(const std::filesystem::path& albumFolder) {
  bridge::Registry& registry = bridge::Registry::Default();
  registry.Unregister("com.nimbrel.layout2d.LayoutDraw2D");
  layout2d::RegisterLayout2dPlugin(registry, albumFolder);
}

}  // namespace cli
