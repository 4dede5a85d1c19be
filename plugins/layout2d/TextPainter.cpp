/*
 * Sets, measures and draws single lines of text through one Pango layout. Measuring and drawing
 * both pass the text through SetText, and so through Clean, which makes a measured size match what
 * is drawn under the same settings. Font and width limit are state on the layout: they hold for
 * later texts until changed, so set them before measuring.
 */
#include "layout2d/TextPainter.h"

#include <string>

#include <pango/pangocairo.h>

namespace layout2d {

std::string TextPainter::Clean(std::string_view text) {
  std::string valid;
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    valid.assign(text);
  } else {
    gchar* repaired = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    valid = repaired;
    g_free(repaired);
  }
  // Bytewise replacement cannot damage Chinese text, because the bytes of a multi-byte UTF-8
  // character are all 0x80 or above.
  for (char& c : valid)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return valid;
}

TextPainter::TextPainter(cairo_t* cr) : cr_(cr) {
  layout_ = pango_cairo_create_layout(cr_);
  PangoContext* context = pango_layout_get_context(layout_);
  // Unhinted outlines and positions: labels are turned along walls, and the
  // same text must not change width with its angle.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
  // The layout must be told that its context's options changed, or it may keep using cached
  // results.
  pango_layout_context_changed(layout_);
  // Also covers Unicode paragraph separators, which Clean leaves in place.
  pango_layout_set_single_paragraph_mode(layout_, TRUE);
  font_ = pango_font_description_new();
  pango_font_description_set_family(font_, kFontFamily);
  SetFont(12.0, false);
}

TextPainter::~TextPainter() {
  pango_font_description_free(font_);
  g_object_unref(layout_);
}

void TextPainter::SetFont(double size, bool bold) {
  pango_font_description_set_absolute_size(font_, size * PANGO_SCALE);
  pango_font_description_set_weight(font_, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // The layout keeps its own copy of the description, so changes to font_ take effect only when it
  // is set again.
  pango_layout_set_font_description(layout_, font_);
}

// Pango counts in 1/1024 units, so a width of 100 is passed as 102400; -1 lifts the limit. The
// limit also applies to Measure, which then gives the size of the shortened text.
void TextPainter::SetMaxWidth(double width) {
  if (width > 0.0) {
    pango_layout_set_width(layout_, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_ellipsize(layout_, PANGO_ELLIPSIZE_END);
  } else {
    pango_layout_set_width(layout_, -1);
    pango_layout_set_ellipsize(layout_, PANGO_ELLIPSIZE_NONE);
  }
}

void TextPainter::SetText(std::string_view text) {
  const std::string clean = Clean(text);
  pango_layout_set_text(layout_, clean.c_str(), static_cast<int>(clean.size()));
}

Vec2 TextPainter::Measure(std::string_view text) {
  SetText(text);
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  return {static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE};
}

// Moving the origin to the centre before rotating turns the text about its own middle. A 40 x 20
// line box then starts at (-20, -10), and the restore undoes the transform for the caller.
void TextPainter::DrawCentred(std::string_view text, Vec2 centre, double angle, Rgb colour) {
  SetText(text);
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  cairo_save(cr_);
  cairo_translate(cr_, centre.x, centre.y);
  cairo_rotate(cr_, angle);
  cairo_move_to(cr_, -static_cast<double>(logical.x + logical.width / 2) / PANGO_SCALE,
                -static_cast<double>(logical.y + logical.height / 2) / PANGO_SCALE);
  cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
  pango_cairo_update_layout(cr_, layout_);
  pango_cairo_show_layout(cr_, layout_);
  cairo_restore(cr_);
}

void TextPainter::DrawAt(std::string_view text, Vec2 origin, bool alignRight, Rgb colour) {
  SetText(text);
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  const double w = static_cast<double>(logical.width) / PANGO_SCALE;
  cairo_save(cr_);
  // Subtracting logical.x puts the line box, not the layout's origin, at the given edge:
  // right-aligned at 500, a text 80 wide starts at 420.
  cairo_move_to(cr_, alignRight ? origin.x - w - static_cast<double>(logical.x) / PANGO_SCALE
                                : origin.x - static_cast<double>(logical.x) / PANGO_SCALE,
                origin.y);
  cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
  pango_cairo_update_layout(cr_, layout_);
  pango_cairo_show_layout(cr_, layout_);
  cairo_restore(cr_);
}

}  // namespace layout2d
