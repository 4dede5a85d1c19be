#pragma once
// Text rasterised with Pango and Cairo in "Noto Sans CJK SC", the app's one
// font, so Latin and Chinese text share a face (the family must be named, or
// Pango picks different fonts for the two).

#include "render/TextRasterizer.h"

namespace render {

class PangoTextRasterizer final : public TextRasterizer {
 public:
  static constexpr const char* kFontFamily = "Noto Sans CJK SC";
  TextBitmap Rasterize(const TextRequest& request) override;
};

}  // namespace render
