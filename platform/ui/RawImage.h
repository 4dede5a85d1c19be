#pragma once
// Shows a whole texture (a rendered floor plan, a photo) over the element's
// rectangle; uvRect picks the part of the texture, in 0..1 texture units.

#include <memory>

#include "engine/Texture2D.h"
#include "ui/Graphic.h"
#include "ui/Rect.h"

namespace ui {

class RawImage : public Graphic {
 public:
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }
  // Shows the texture and makes the element the texture's pixel size (with
  // the current anchors). A null texture clears the image and keeps the size.
  void SetTexture(std::shared_ptr<engine::Texture2D> texture);

 private:
  std::shared_ptr<engine::Texture2D> texture_;
};

}  // namespace ui
