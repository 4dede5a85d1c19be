/*
 * On destruction, makes a still linked owner forget this view.
 */
#include "ads/BannerView.h"

#include "ads/BannerAd.h"

namespace ads {

void BannerView::OnDestroy() {
  if (owner) owner->BannerGone();
  owner = nullptr;
}

}  // namespace ads
