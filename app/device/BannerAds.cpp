/*
 * Both calls create the shared plug-in object on first need and then drive it by method name.
 */
#include "device/BannerAds.h"

#include "device/Settings.h"
#include "engine/Log.h"

void BannerAds::UseSettings(const device::Settings& settings) {
  appId_ = settings.adAppId;
  bannerId_ = settings.adBannerId;
}

void BannerAds::CreateIfNeeded() {
  if (!obj) obj = bridge::JavaObject(kPluginClass);
}

void BannerAds::showBanner(int gravity) {
  CreateIfNeeded();
  engine::Log::Info("[Dovrena] showBanner");
  // One missing id is enough to skip the plug-in calls.
  if (appId_.empty() || bannerId_.empty()) {
    engine::Log::Warning(
        "BannerAds: no ad app id or banner placement id configured (HALVORN_AD_APP_ID, HALVORN_AD_BANNER_ID "
        "or settings.json); banner not shown");
    return;
  }
  // Init goes first on each show so the plug-in has the current ids before ShowBannerAd.
  obj.Call("Init", appId_, bannerId_, "");
  obj.Call("ShowBannerAd", gravity);
}

void BannerAds::destroyBanner() {
  engine::Log::Info("[Dovrena] destroyBanner");
  CreateIfNeeded();
  obj.Call("DestroyBannerAd");
}
