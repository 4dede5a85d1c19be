#pragma once
// The renderer's text in the browser: laid out and drawn by the page's
// Canvas 2D (platform/web/js/library_canvas2d.js) in the app's font, with
// the same bitmap contract as the Linux text service (render/TextRasterizer.h).

#include "render/TextRasterizer.h"

namespace web {

class CanvasTextRasterizer final : public render::TextRasterizer {
 public:
  render::TextBitmap Rasterize(const render::TextRequest& request) override;
};

}  // namespace web
