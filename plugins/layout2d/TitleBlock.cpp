/*
 * Draws a page's title block: it splits the rectangle into three cells, strokes frame and dividers
 * as one path, then sets the texts cell by cell. The painter's font and width limit are shared
 * state that measuring and drawing both depend on, so they are set before the texts they apply to.
 */
#include "layout2d/TitleBlock.h"

#include <algorithm>

#include "layout2d/PlanMarks.h"

namespace layout2d {

std::string TitleBlock::ScaleText(int scale) { return scale > 0 ? "比例 1:" + std::to_string(scale) : ""; }

void TitleBlock::Draw(cairo_t* cr, TextPainter& text, const PlanStyle& style, const TitleTexts& texts,
                      const PageFit* fit, int scale) {
  const PageRect& r = style.title;
  const double u = style.unit;
  const double pad = 1.6 * u;
  // Name and address, scale, drawing title and time: side by side, or stacked.
  const bool stacked = r.h > r.w;
  PageRect left, middle, right;
  if (stacked) {
    const double h = r.h / 3;
    left = {r.x, r.y, r.w, h};
    middle = {r.x, r.y + h, r.w, h};
    right = {r.x, r.y + 2 * h, r.w, h};
  } else {
    // The right cell widens (at the name's cost) to hold the time whole
    // when the page's least text makes it long.
    text.SetMaxWidth(0);
    // Measured in the fonts used for drawing below, bold for the title and regular for the time,
    // or the cell width would not match the texts.
    text.SetFont(style.textFont, true);
    double rightNeeds = text.Measure(kDrawingTitle).x;
    text.SetFont(style.textFont, false);
    if (!texts.dateTime.empty()) rightNeeds = std::max(rightNeeds, text.Measure(texts.dateTime).x);
    // Example: width 1000, unit 10 and a need of 300 give 300 + 32 + 5 = 337, within the limits
    // 300 and 450. The left cell gets 800 - 337 = 463, the middle 200, the right the remaining
    // 337. Even at the upper limit the name keeps 35% of the width.
    const double rightWidth = std::clamp(rightNeeds + 2 * pad + 0.5 * u, r.w * 0.3, r.w * 0.45);
    left = {r.x, r.y, r.w * 0.8 - rightWidth, r.h};
    middle = {left.right(), r.y, r.w * 0.2, r.h};
    right = {middle.right(), r.y, r.right() - middle.right(), r.h};
  }

  cairo_new_path(cr);
  cairo_rectangle(cr, r.x, r.y, r.w, r.h);
  // The left or top cell needs no divider, as the frame already bounds it.
  for (const PageRect* cell : {&middle, &right}) {
    cairo_move_to(cr, cell->x, cell->y);
    if (stacked) cairo_line_to(cr, cell->right(), cell->y);
    else cairo_line_to(cr, cell->x, cell->bottom());
  }
  cairo_set_line_width(cr, style.thinLine);
  cairo_set_source_rgb(cr, PlanStyle::kInk.r, PlanStyle::kInk.g, PlanStyle::kInk.b);
  cairo_stroke(cr);

  // A limit of 0 or less would mean no limit, so a very narrow cell is held at 1 and its text is
  // still cut.
  text.SetMaxWidth(std::max(left.w - 2 * pad, 1.0));
  text.SetFont(style.titleFont, true);
  if (!texts.name.empty()) text.DrawAt(texts.name, {left.x + pad, left.y + pad}, false, PlanStyle::kInk);
  text.SetFont(style.textFont, false);
  if (!texts.address.empty()) {
    // The measured height lifts the address so that its line box ends one pad above the cell's
    // bottom.
    const double h = text.Measure(texts.address).y;
    text.DrawAt(texts.address, {left.x + pad, left.bottom() - pad - h}, false, PlanStyle::kInk);
  }

  const double middleText = std::max(middle.w - 2 * pad, 1.0);
  // Without a fit the ratio is left out as well, even when scale is above 0.
  if (fit) {
    text.SetMaxWidth(middleText);
    text.SetFont(style.textFont, true);
    if (scale > 0) text.DrawAt(ScaleText(scale), {middle.x + pad, middle.y + pad}, false, PlanStyle::kInk);
    PlanMarks marks(cr, text, style);
    marks.ScaleBar(*fit, {middle.x + pad, middle.bottom() - pad - 0.5 * u}, middleText);
  }

  text.SetMaxWidth(std::max(right.w - 2 * pad, 1.0));
  text.SetFont(style.textFont, true);
  text.DrawAt(kDrawingTitle, {right.right() - pad, right.y + pad}, true, PlanStyle::kInk);
  text.SetFont(style.textFont, false);
  if (!texts.dateTime.empty()) {
    const double h = text.Measure(texts.dateTime).y;
    text.DrawAt(texts.dateTime, {right.right() - pad, right.bottom() - pad - h}, true, PlanStyle::kInk);
  }
  // The painter is the caller's, and its later texts must not inherit this cell's limit.
  text.SetMaxWidth(0);
}

}  // namespace layout2d
