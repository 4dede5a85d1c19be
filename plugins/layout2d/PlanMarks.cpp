/*
 * Draws the north arrow and the scale bar straight onto the cairo context, with their text going
 * through the painter. The arrow first turns its angle into a page direction and builds its
 * outline from that vector, so no cairo rotation is involved. The bar converts the room it is
 * given into metres by the fit's scale, rounds that down and converts it back. Both leave the
 * source colour, line width and painter's font changed.
 */
#include "layout2d/PlanMarks.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "room/PlanNorth.h"

namespace layout2d {

namespace {

void SetColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// std::to_chars writes the shortest digits that read back exactly, with '.' whatever the locale:
// 0.5 gives "0.5 m".
std::string MetresText(double metres) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, metres);
  if (result.ec != std::errc()) return "?";
  return std::string(buffer, result.ptr) + " m";
}

}  // namespace

Vec2 PlanMarks::NorthDirection(double angleDegrees) {
  // The init angle is the negated north angle; the page's y runs down the plan's z.
  const room::PlanVec north = room::PlanNorth(-angleDegrees);
  return {north.x, -north.z};
}

double PlanMarks::NiceLength(double metres) {
  // The negated comparison also catches NaN.
  if (!(metres > 0.0) || !std::isfinite(metres)) return 0.0;
  const double power = std::pow(10.0, std::floor(std::log10(metres)));
  // 37 m gives power 10 and mantissa 3.7, hence 20 m; 0.7 m gives power 0.1 and mantissa 7, hence
  // 0.5 m.
  const double mantissa = metres / power;
  // log10 rounding can leave the mantissa a hair below 1 or at 10.
  if (mantissa >= 10.0 - 1e-9) return 10.0 * power;
  if (mantissa >= 5.0 - 1e-9) return 5.0 * power;
  if (mantissa >= 2.0 - 1e-9) return 2.0 * power;
  if (mantissa >= 1.0 - 1e-9) return power;
  return 0.5 * power;
}

void PlanMarks::NorthArrow(double angleDegrees) {
  const Vec2 c = style_.northCentre;
  const double r = style_.northRadius;
  const Vec2 dir = NorthDirection(angleDegrees);
  // For an arrow pointing up the page, dir is (0, -1) and side (1, 0), so the filled half falls
  // right of the axis.
  const Vec2 side = Vec2{-dir.y, dir.x};

  cairo_new_path(cr_);
  cairo_arc(cr_, c.x, c.y, r, 0, 2 * std::numbers::pi);
  cairo_set_line_width(cr_, style_.hairLine);
  SetColour(cr_, PlanStyle::kInk);
  cairo_stroke(cr_);

  const Vec2 tip = c + dir * (r * 0.9);
  const Vec2 left = c + side * (r * 0.4) - dir * (r * 0.65);
  const Vec2 right = c - side * (r * 0.4) - dir * (r * 0.65);
  const Vec2 notch = c - dir * (r * 0.3);
  cairo_new_path(cr_);
  cairo_move_to(cr_, tip.x, tip.y);
  cairo_line_to(cr_, left.x, left.y);
  cairo_line_to(cr_, notch.x, notch.y);
  cairo_close_path(cr_);
  cairo_fill(cr_);
  // cairo_fill cleared the path, so the outline of both halves starts afresh from the tip.
  cairo_move_to(cr_, tip.x, tip.y);
  cairo_line_to(cr_, left.x, left.y);
  cairo_line_to(cr_, notch.x, notch.y);
  cairo_line_to(cr_, right.x, right.y);
  cairo_close_path(cr_);
  cairo_set_line_width(cr_, style_.thinLine);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(cr_);

  text_.SetFont(style_.textFont, true);
  text_.SetMaxWidth(0);
  text_.DrawCentred("北", c + dir * (r + style_.textFont * 0.75), 0.0, PlanStyle::kInk);
}

void PlanMarks::ScaleBar(const PageFit& fit, Vec2 origin, double room) {
  const double scale = fit.scale();
  if (!(scale > 0.0) || !std::isfinite(scale)) return;
  // With 300 units of room at 50 units a metre, 6 m rounds down to 5 m and the bar is 250 units
  // long.
  const double metres = NiceLength(room / scale);
  if (metres <= 0.0) return;
  const double length = metres * scale;
  const double u = style_.unit;
  const Vec2 o = origin;
  const double h = 0.8 * u;

  constexpr int kBlocks = 4;
  for (int k = 0; k < kBlocks; ++k) {
    cairo_rectangle(cr_, o.x + length * k / kBlocks, o.y - h, length / kBlocks, h);
    SetColour(cr_, k % 2 == 0 ? PlanStyle::kInk : PlanStyle::kPaper);
    cairo_fill(cr_);
  }
  cairo_rectangle(cr_, o.x, o.y - h, length, h);
  cairo_set_line_width(cr_, style_.hairLine);
  SetColour(cr_, PlanStyle::kInk);
  cairo_stroke(cr_);

  text_.SetFont(style_.dimensionFont, false);
  text_.SetMaxWidth(0);
  const double labelY = o.y - h - 0.4 * u - style_.dimensionFont * 0.7;
  text_.DrawCentred("0", {o.x, labelY}, 0.0, PlanStyle::kInk);
  text_.DrawCentred(MetresText(metres), {o.x + length, labelY}, 0.0, PlanStyle::kInk);
}

}  // namespace layout2d
