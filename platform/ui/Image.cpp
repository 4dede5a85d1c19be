/*
 * Sizes an image to its sprite's pixels, changing nothing without a sprite or texture.
 */
#include "ui/Image.h"

#include "ui/RectTransform.h"

namespace ui {

void Image::SetNativeSize() {
  if (!sprite || !sprite->texture) return;
  RectTransform::Of(gameObject())->SetSize({static_cast<float>(sprite->width()), static_cast<float>(sprite->height())});
}

}  // namespace ui
