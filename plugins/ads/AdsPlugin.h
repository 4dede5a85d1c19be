#pragma once
// Registers the banner-ad plug-in's class with the bridge.

namespace bridge {
class Registry;
}

namespace ads {

void RegisterAdsPlugin(bridge::Registry& registry);

}  // namespace ads
