#pragma once
// The renderer's text service: turns a string into a bitmap of white glyphs
// with coverage in alpha, which the renderer uploads once and tints with the
// text's colour. One implementation per place: Pango and Cairo on Linux
// (PangoTextRasterizer), the browser's Canvas 2D in a web build. The
// renderer caches what comes back, so Rasterize runs only for a new string,
// size or box.

#include <cstdint>
#include <string>
#include <vector>

namespace render {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextRequest {
  std::string text;  // UTF-8; '\n' breaks lines
  float fontSize = 14.0f;  // pixels of the box's space
  // Box the text is laid out in, in the box's pixels. Width 0: one line per
  // '\n', no wrapping, and the bitmap is the text's own size.
  float boxWidth = 0.0f;
  float boxHeight = 0.0f;
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  // Device pixels per box pixel (a half-size screenshot rasterises at 0.5).
  float scale = 1.0f;
  // A dark edge around the glyphs (black in the bitmap's colour, so the
  // tint leaves it dark), for text over a camera picture. The bitmap grows
  // by the edge on every side.
  bool outline = false;

  bool operator==(const TextRequest&) const = default;
};

struct TextBitmap {
  int width = 0;   // device pixels
  int height = 0;
  // Rows bottom first, straight (not premultiplied) alpha: white glyphs,
  // coverage in alpha, and the outline's black when asked for.
  std::vector<uint8_t> rgba;
  // Where the bitmap's lower-left corner sits relative to the box's
  // lower-left corner, in box pixels (text taller than its box overflows it
  // evenly by its vertical alignment).
  float x = 0.0f;
  float y = 0.0f;
  // Box-pixel size the bitmap covers.
  float drawnWidth = 0.0f;
  float drawnHeight = 0.0f;
  // End of the text, where a caret goes: its foot and height, box pixels
  // from the box's lower-left corner.
  float caretX = 0.0f;
  float caretY = 0.0f;
  float caretHeight = 0.0f;
};

class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  // An empty text gives an empty bitmap (width 0) with the caret placed.
  virtual TextBitmap Rasterize(const TextRequest& request) = 0;
};

}  // namespace render
