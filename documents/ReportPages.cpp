/*
 * Lays headings, paragraphs and callers' own blocks onto successive pages of one cairo context.
 * Begin, BeginBare, Continue and End go through Finish, which emits the open page before anything
 * new starts. Frame draws header and footer and puts the cursor y_ at the top; Heading and
 * Paragraph then test Room, call Continue if needed, draw at y_ and move it down.
 */
#include "documents/ReportPages.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include "layout2d/PlanStyle.h"
#include "quantities/SunlightAnalysis.h"

namespace documents {

using layout2d::PlanStyle;

ReportPages::ReportPages(cairo_t* cr, std::string layoutName) : cr_(cr), text_(cr), layoutName_(std::move(layoutName)) {}

void ReportPages::Begin(const std::string& title) {
  Finish();
  // Cairo takes a new page size only before anything is drawn on the page, so this follows Finish
  // and precedes Frame. It also undoes a size set by BeginBare.
  cairo_pdf_surface_set_size(cairo_get_target(cr_), kWidth, kHeight);
  title_ = title;
  Frame();
}

void ReportPages::BeginBare(double width, double height) {
  Finish();
  cairo_pdf_surface_set_size(cairo_get_target(cr_), width, height);
  ++pages_;
  open_ = true;
  y_ = 0.0;
}

void ReportPages::Continue() {
  Finish();
  Frame();
  text_.SetFont(kBodyFont, false);
  text_.DrawAt("（续）", {left(), y_}, false, PlanStyle::kDimension);
  y_ += kBodyFont * 1.8;
}

void ReportPages::End() { Finish(); }

void ReportPages::Finish() {
  // Without this test the first Begin would emit an empty page.
  if (!open_) return;
  cairo_show_page(cr_);
  open_ = false;
}

void ReportPages::Frame() {
  // Bare pages count as well: a framed page after one bare page is numbered 2.
  ++pages_;
  open_ = true;
  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_paint(cr_);
  const double headerBase = kMargin + 16.0;
  text_.SetMaxWidth(contentWidth() * 0.6);
  text_.SetFont(13.0, true);
  text_.DrawAt(layoutName_.empty() ? "未命名" : layoutName_, {left(), kMargin}, false, PlanStyle::kInk);
  text_.SetMaxWidth(contentWidth() * 0.4);
  text_.SetFont(11.0, false);
  text_.DrawAt(title_, {right(), kMargin + 2.0}, true, PlanStyle::kInk);
  text_.SetMaxWidth(0);
  cairo_set_source_rgb(cr_, PlanStyle::kInk.r, PlanStyle::kInk.g, PlanStyle::kInk.b);
  cairo_set_line_width(cr_, 0.8);
  cairo_move_to(cr_, left(), headerBase + 4.0);
  cairo_line_to(cr_, right(), headerBase + 4.0);
  cairo_stroke(cr_);

  const double footerTop = kHeight - kMargin - 10.0;
  cairo_set_line_width(cr_, 0.4);
  cairo_move_to(cr_, left(), footerTop - 4.0);
  cairo_line_to(cr_, right(), footerTop - 4.0);
  cairo_stroke(cr_);
  text_.SetFont(7.5, false);
  text_.DrawAt(std::string("日照为当地真太阳时，") + quantities::kUnobstructedNoteZh + "（" +
                   quantities::kUnobstructedNote + "）",
               {left(), footerTop}, false, PlanStyle::kDimension);
  text_.DrawAt("第 " + std::to_string(pages_) + " 页", {right(), footerTop}, true, PlanStyle::kDimension);
  y_ = top();
}

void ReportPages::Heading(const std::string& text, double keep) {
  // Tested before the font is set, since Continue leaves the body font selected.
  if (!Room(16.0 + keep)) Continue();
  y_ += 4.0;
  text_.SetFont(11.5, true);
  text_.DrawAt(text, {left(), y_}, false, PlanStyle::kInk);
  y_ += 20.0;
}

void ReportPages::Paragraph(const std::string& text, double size) {
  PangoLayout* layout = pango_cairo_create_layout(cr_);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, layout2d::TextPainter::kFontFamily);
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_width(layout, static_cast<int>(contentWidth() * PANGO_SCALE));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  int w = 0, h = 0;
  // The wrapped height is needed before drawing, because it decides whether the page turns.
  pango_layout_get_size(layout, &w, &h);
  const double height = static_cast<double>(h) / PANGO_SCALE;
  if (!Room(height)) Continue();
  cairo_set_source_rgb(cr_, PlanStyle::kInk.r, PlanStyle::kInk.g, PlanStyle::kInk.b);
  cairo_move_to(cr_, left(), y_);
  pango_cairo_show_layout(cr_, layout);
  pango_font_description_free(font);
  g_object_unref(layout);
  y_ += height + size * 0.45;
}

}  // namespace documents
