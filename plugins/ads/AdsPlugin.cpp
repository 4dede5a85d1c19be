/*
 * Registers BannerAd under its Java class name and binds the method names Java calls to its member
 * functions.
 */
#include "ads/AdsPlugin.h"

#include "ads/BannerAd.h"
#include "bridge/Registry.h"

namespace ads {

void RegisterAdsPlugin(bridge::Registry& registry) {
  registry.Register<BannerAd>(BannerAd::kJavaClass)
      .Method("Init", &BannerAd::Init)
      .Method("ShowBannerAd", &BannerAd::ShowBannerAd)
      .Method("DestroyBannerAd", &BannerAd::DestroyBannerAd);
}

}  // namespace ads
