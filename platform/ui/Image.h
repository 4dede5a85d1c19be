#pragma once
// Shows a sprite (an icon, a panel background) tinted by the colour, over the
// element's rectangle. A null sprite draws a plain rectangle of the colour.

#include <memory>

#include "engine/Texture2D.h"
#include "ui/Graphic.h"

namespace ui {

class Image : public Graphic {
 public:
  std::shared_ptr<engine::Sprite> sprite;
  bool preserveAspect = false;  // fit the sprite inside the rectangle, keeping its shape

  // Sizes the element to the sprite's pixel size (no-op without a sprite).
  void SetNativeSize();
};

}  // namespace ui
