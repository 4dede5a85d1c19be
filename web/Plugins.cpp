/*
 * Fills the default bridge registry before the first scene starts. The flashlight and the banner
 * are registered through native code, the flashlight on the flash passed in, while the plan
 * renderer gets only a table of signatures here and its work is done on the page.
 */
#include "Plugins.h"

#include "ads/AdsPlugin.h"
#include "bridge/Registry.h"
#include "engine/Log.h"
#include "flashlight/FlashlightPlugin.h"
#include "web/PagePluginClass.h"

namespace web {
namespace {

using bridge::ArgKind;
using bridge::ReturnKind;
using bridge::Signature;

const char* kPlanRenderer = "com.nimbrel.layout2d.LayoutDraw2D";

}  // namespace

void RegisterPlugins(const device::CameraFlash& flash, const std::filesystem::path&) {
  bridge::Registry& registry = bridge::Registry::Default();
  registry.Unregister("com.nimbrel.flashlight.LightManager");
  registry.Unregister("com.nimbrel.ads.BannerAd");
  flashlight::RegisterFlashlightPlugin(registry, flash);
  ads::RegisterAdsPlugin(registry);

  // Argument kinds and order describe the page class's methods, so change both together: addPoint
  // takes a string, two floats, then an int.
  const std::vector<PageMethod> planMethods{
      {"init", Signature{{ArgKind::Int, ArgKind::Int, ArgKind::Float}, ReturnKind::Void}},
      {"setMinTextSize", Signature{{ArgKind::Float}, ReturnKind::Void}},
      {"Set", Signature{{ArgKind::String, ArgKind::String, ArgKind::String}, ReturnKind::Void}},
      {"addPoint", Signature{{ArgKind::String, ArgKind::Float, ArgKind::Float, ArgKind::Int}, ReturnKind::Void}},
      {"draw", Signature{{}, ReturnKind::Void}},
      {"getBitmap", Signature{{}, ReturnKind::Bytes}},
      {"save", Signature{{}, ReturnKind::Bool}},
      {"getFit", Signature{{}, ReturnKind::Bytes}},
      {"destroy", Signature{{}, ReturnKind::Void}},
  };
  // A failure here is only logged, so the boot goes on without the plan renderer.
  if (!PagePluginClass::Register(registry, kPlanRenderer, planMethods))
    engine::Log::Error(std::string("halvorn: the page has no plug-in class ") + kPlanRenderer);
}

}  // namespace web
