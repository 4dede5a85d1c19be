/*
 * Stores the texture first, so a null clears the image and returns before any RectTransform is
 * touched.
 */
#include "ui/RawImage.h"

#include "ui/RectTransform.h"

namespace ui {

void RawImage::SetTexture(std::shared_ptr<engine::Texture2D> texture) {
  texture_ = std::move(texture);
  if (!texture_) return;
  RectTransform::Of(gameObject())
      ->SetSize({static_cast<float>(texture_->width()), static_cast<float>(texture_->height())});
}

}  // namespace ui
