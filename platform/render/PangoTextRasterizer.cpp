/*
 * Turns a text request into a white bitmap with straight alpha, plus its placement and caret
 * relative to the requested box. Rasterize lays the text out twice through MakeLayout: once on a
 * one-pixel surface to measure it, then on a surface of the size this gives. Measures are in
 * device pixels until they are divided by the scale for the result. Positions in the result count
 * upwards from the box's bottom, while Cairo counts downwards from the top.
 */
#include "render/PangoTextRasterizer.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace render {
namespace {

// A layout of the request's text at device scale on the given context.
PangoLayout* MakeLayout(cairo_t* cr, const TextRequest& request) {
  // The caller owns the layout and must unref it.
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, PangoTextRasterizer::kFontFamily);
  const double size = std::max(1.0, static_cast<double>(request.fontSize * request.scale));
  // An absolute size is in device units, not points, so the screen's resolution plays no part.
  // Font size 14 at scale 2 is 28 pixels, passed as 28 * 1024 Pango units.
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  if (request.boxWidth > 0.0f) {
    pango_layout_set_width(layout, static_cast<int>(request.boxWidth * request.scale * PANGO_SCALE));
    // Breaks between words, and inside a word when it alone is wider than the box.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  const PangoAlignment align = request.horizontal == HorizontalAlign::Center ? PANGO_ALIGN_CENTER
                               : request.horizontal == HorizontalAlign::Right ? PANGO_ALIGN_RIGHT
                                                                               : PANGO_ALIGN_LEFT;
  pango_layout_set_alignment(layout, align);
  pango_layout_set_text(layout, request.text.data(), static_cast<int>(request.text.size()));
  return layout;
}

}  // namespace

TextBitmap PangoTextRasterizer::Rasterize(const TextRequest& request) {
  const float scale = request.scale > 0.0f ? request.scale : 1.0f;
  cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* probeCr = cairo_create(probe);
  PangoLayout* layout = MakeLayout(probeCr, request);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  PangoRectangle caret;
  // The index is a byte offset, so the text's size in bytes puts the caret after the last
  // character.
  pango_layout_get_cursor_pos(layout, static_cast<int>(request.text.size()), &caret, nullptr);

  // Device-pixel size of the bitmap: the box (or the text alone), grown to
  // hold text taller than its box.
  const bool boxed = request.boxWidth > 0.0f;
  // The offset counts because alignment shifts the text inside the box: 60 pixels centred in 100
  // start at 20, so the right edge is at 80.
  const int textW = std::max(0, logical.x + logical.width);
  const int textH = std::max(0, logical.height);
  const int boxW = boxed ? static_cast<int>(std::ceil(request.boxWidth * scale)) : textW;
  const int boxH = boxed ? static_cast<int>(std::ceil(request.boxHeight * scale)) : textH;
  // The outline's width in device pixels, and the margin it needs.
  const float edge = request.outline ? std::max(1.5f, request.fontSize * scale * 0.14f) : 0.0f;
  // Half of the stroke falls outside the glyphs. Font size 20 at scale 1 has an edge of 2.8, half
  // is 1.4, so the margin is 2.
  const int pad = static_cast<int>(std::ceil(edge / 2.0f));
  const int width = std::max(boxW, textW) + 2 * pad;
  const int height = std::max(boxH, textH) + 2 * pad;
  // Top of the text inside the bitmap, from the bitmap's top edge.
  const int free = height - 2 * pad - textH;
  // With a box 40 high, text 20 high and a margin of 2, the height is 44 and 20 are free; middle
  // alignment puts the top at 2 + 10 = 12.
  const int top = pad + (request.vertical == VerticalAlign::Top      ? 0
                         : request.vertical == VerticalAlign::Middle ? free / 2
                                                                     : free);
  TextBitmap out;
  // The bitmap overflows the box evenly by alignment: keep the box's
  // aligned edge where the text's is.
  const float overflowY = static_cast<float>(height - 2 * pad - boxH) / scale;
  const float overflowX = static_cast<float>(width - 2 * pad - boxW) / scale;
  out.x = request.horizontal == HorizontalAlign::Left ? 0.0f
          : request.horizontal == HorizontalAlign::Center ? -overflowX / 2.0f
                                                          : -overflowX;
  // Text 30 high in a box 20 high overflows by 10 at scale 1. Top alignment gives -10, so the
  // extra hangs below the box; middle gives -5, and bottom gives 0, so it rises above.
  out.y = request.vertical == VerticalAlign::Bottom ? 0.0f
          : request.vertical == VerticalAlign::Middle ? -overflowY / 2.0f
                                                      : -overflowY;
  // Moves the origin out by the margin, so the glyphs stay where they would be without an outline.
  out.x -= static_cast<float>(pad) / scale;
  out.y -= static_cast<float>(pad) / scale;
  out.drawnWidth = static_cast<float>(width) / scale;
  out.drawnHeight = static_cast<float>(height) / scale;
  const float caretTop = static_cast<float>(top + caret.y / PANGO_SCALE);
  out.caretHeight = static_cast<float>(caret.height) / PANGO_SCALE / scale;
  out.caretX = out.x + static_cast<float>(caret.x) / PANGO_SCALE / scale;
  // The caret's lower edge, flipped to count upwards. In the example of height 44 and top 12, a
  // caret 20 high gives -2 + 32 - 20 = 10, centred in the box of 40.
  out.caretY = out.y + (static_cast<float>(height) - caretTop) / scale - out.caretHeight;

  // For an empty text the result keeps its placement and caret but gets no pixels.
  if (!request.text.empty() && width > 0 && height > 0) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* drawn = MakeLayout(cr, request);
    // The outline goes first so that the white fill covers the half of the stroke lying inside the
    // glyphs.
    if (request.outline) {
      cairo_move_to(cr, pad, top);
      pango_cairo_layout_path(cr, drawn);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.75);
      cairo_set_line_width(cr, edge);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    // Stroking cleared the path and its current point, so the position has to be set again.
    cairo_move_to(cr, pad, top);
    pango_cairo_show_layout(cr, drawn);
    g_object_unref(drawn);
    cairo_destroy(cr);
    // Pending drawing must reach the surface's memory before it is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so the source steps by this and not by width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int row = 0; row < height; ++row) {
      // Cairo stores the top row first; textures keep the bottom row first.
      const uint32_t* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(row) * stride);
      uint8_t* dst = &out.rgba[static_cast<size_t>(height - 1 - row) * static_cast<size_t>(width) * 4];
      for (int x = 0; x < width; ++x) {
        // Cairo's pixels are premultiplied; grey is the same in every channel.
        const unsigned alpha = src[x] >> 24, grey = (src[x] >> 8) & 0xFF;
        // Undoes the premultiplication: grey 64 at alpha 128 becomes 64 * 255 / 128 = 127. Fully
        // clear pixels turn white instead of black, so linear filtering does not darken the edges
        // of plain text.
        const uint8_t straight = alpha ? static_cast<uint8_t>(std::min(255u, grey * 255u / alpha)) : 255;
        dst[x * 4 + 0] = straight;
        dst[x * 4 + 1] = straight;
        dst[x * 4 + 2] = straight;
        dst[x * 4 + 3] = static_cast<uint8_t>(alpha);
      }
    }
    cairo_surface_destroy(surface);
  }
  g_object_unref(layout);
  cairo_destroy(probeCr);
  cairo_surface_destroy(probe);
  return out;
}

}  // namespace render
