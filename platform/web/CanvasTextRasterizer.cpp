/*
 * Has the page lay out the text, sizes a bitmap that holds both the box and the text, and fills it
 * with the drawn glyphs. Layout works in scaled pixels, while the offsets, drawn size and caret
 * are divided by the scale again. The layout call must come right before the draw call, which is
 * given neither the text nor the alignment and so relies on what layout left behind.
 */
#include "web/CanvasTextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

extern "C" {
void halvorn_text_layout(const char* text, double size, double boxWidth, int align, double* out);
void halvorn_text_draw(double size, int width, int height, int top, unsigned char* alpha);
}

namespace web {

using render::HorizontalAlign;
using render::VerticalAlign;

render::TextBitmap CanvasTextRasterizer::Rasterize(const render::TextRequest& request) {
  const float scale = request.scale > 0.0f ? request.scale : 1.0f;
  const double size = std::max(1.0, static_cast<double>(request.fontSize * scale));
  // Without a box, layout gets width 0 and the bitmap takes the text's own size.
  const bool boxed = request.boxWidth > 0.0f;
  const int align = request.horizontal == HorizontalAlign::Center ? 1 : request.horizontal == HorizontalAlign::Right ? 2 : 0;
  double m[6] = {0, 0, 0, 0, 0, 0};  // text width, height, caret x, caret top, caret height, ascent
  halvorn_text_layout(request.text.c_str(), size, boxed ? request.boxWidth * scale : 0.0, align, m);

  // As the Linux service: the box (or the text alone), grown to hold text
  // taller or wider than its box, overflowing evenly by the alignment.
  const int textW = static_cast<int>(m[0]);
  const int textH = static_cast<int>(m[1]);
  const int boxW = boxed ? static_cast<int>(std::ceil(request.boxWidth * scale)) : textW;
  const int boxH = boxed ? static_cast<int>(std::ceil(request.boxHeight * scale)) : textH;
  const int width = std::max(boxW, textW);
  const int height = std::max(boxH, textH);
  const int free = height - textH;
  const int top = request.vertical == VerticalAlign::Top ? 0 : request.vertical == VerticalAlign::Middle ? free / 2 : free;

  render::TextBitmap out;
  // Box width 50 at scale 2 is 100 pixels; text 120 wide overflows by 20 pixels, or 10 units, so
  // centred text starts at x = -5.
  const float overflowX = static_cast<float>(width - boxW) / scale;
  const float overflowY = static_cast<float>(height - boxH) / scale;
  out.x = align == 0 ? 0.0f : align == 1 ? -overflowX / 2.0f : -overflowX;
  out.y = request.vertical == VerticalAlign::Bottom ? 0.0f
          : request.vertical == VerticalAlign::Middle ? -overflowY / 2.0f
                                                      : -overflowY;
  out.drawnWidth = static_cast<float>(width) / scale;
  out.drawnHeight = static_cast<float>(height) / scale;
  out.caretHeight = static_cast<float>(m[4]) / scale;
  out.caretX = out.x + static_cast<float>(m[2]) / scale;
  // Layout measures down from the top, the result up from the bottom. At scale 1 with height 40,
  // top 10, caret top 5 and caret height 20, the caret's lower edge is 40 - 15 - 20 = 5 above the
  // bitmap's.
  out.caretY = out.y + (static_cast<float>(height) - static_cast<float>(top + m[3])) / scale - out.caretHeight;

  // Empty text still reports its caret and drawn size, just without pixels.
  if (request.text.empty() || width <= 0 || height <= 0) return out;
  std::vector<unsigned char> alpha(static_cast<size_t>(width) * static_cast<size_t>(height));
  halvorn_text_draw(size, width, height, top, alpha.data());
  out.width = width;
  out.height = height;
  out.rgba.resize(alpha.size() * 4);
  for (int row = 0; row < height; ++row) {
    // The canvas gives the top row first; textures keep the bottom row first.
    const unsigned char* src = &alpha[static_cast<size_t>(row) * static_cast<size_t>(width)];
    unsigned char* dst = &out.rgba[static_cast<size_t>(height - 1 - row) * static_cast<size_t>(width) * 4];
    for (int x = 0; x < width; ++x) {
      // Every pixel is white; only the alpha carries the glyph shapes.
      dst[x * 4 + 0] = 255;
      dst[x * 4 + 1] = 255;
      dst[x * 4 + 2] = 255;
      dst[x * 4 + 3] = src[x];
    }
  }
  return out;
}

}  // namespace web
