#pragma once
// Sits on the house banner's canvas object and tells its BannerAd when the
// object goes away, whoever destroys it.

#include "engine/Component.h"

namespace ads {

class BannerAd;

class BannerView : public engine::Component {
 public:
  BannerAd* owner = nullptr;
  engine::GameObject* banner = nullptr;  // the banner element under this canvas

  void OnDestroy() override;
};

}  // namespace ads
