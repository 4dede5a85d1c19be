#include "layout2d/TitleBlock.h"

#include <algorithm>

namespace layout2d {

void TitleBlock::Draw(cairo_t* cr, TextPainter& text, const PlanStyle& style, const std::string& name,
                      const std::string& address, const std::string& dateTime) {
  const PageRect& r = style.title;
  const double pad = 1.6 * style.unit;
  const double rightWidth = r.w * 0.34;
  const double divider = r.right() - rightWidth;

  cairo_new_path(cr);
  cairo_rectangle(cr, r.x, r.y, r.w, r.h);
  cairo_move_to(cr, divider, r.y);
  cairo_line_to(cr, divider, r.bottom());
  cairo_set_line_width(cr, style.thinLine);
  cairo_set_source_rgb(cr, PlanStyle::kInk.r, PlanStyle::kInk.g, PlanStyle::kInk.b);
  cairo_stroke(cr);

  const double leftWidth = std::max(divider - r.x - 2 * pad, 1.0);
  const double rightText = std::max(rightWidth - 2 * pad, 1.0);

  text.SetMaxWidth(leftWidth);
  text.SetFont(style.titleFont, true);
  if (!name.empty()) text.DrawAt(name, {r.x + pad, r.y + pad}, false, PlanStyle::kInk);
  text.SetFont(style.textFont, false);
  if (!address.empty()) {
    const double h = text.Measure(address).y;
    text.DrawAt(address, {r.x + pad, r.bottom() - pad - h}, false, PlanStyle::kInk);
  }

  text.SetMaxWidth(rightText);
  text.SetFont(style.textFont, true);
  text.DrawAt(kDrawingTitle, {r.right() - pad, r.y + pad}, true, PlanStyle::kInk);
  text.SetFont(style.textFont, false);
  if (!dateTime.empty()) {
    const double h = text.Measure(dateTime).y;
    text.DrawAt(dateTime, {r.right() - pad, r.bottom() - pad - h}, true, PlanStyle::kInk);
  }
  text.SetMaxWidth(0);
}

}  // namespace layout2d
