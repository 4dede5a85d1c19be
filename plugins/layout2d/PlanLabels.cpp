#include "layout2d/PlanLabels.h"

#include <algorithm>
#include <charconv>

#include "layout2d/SegmentFrame.h"

namespace layout2d {

namespace {

std::string TwoDecimals(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  if (result.ec != std::errc()) return "?";
  return std::string(buffer, result.ptr);
}

void Stroke(cairo_t* cr, Vec2 p, Vec2 q, double width, Rgb c) {
  cairo_new_path(cr);
  cairo_move_to(cr, p.x, p.y);
  cairo_line_to(cr, q.x, q.y);
  cairo_set_line_width(cr, width);
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  cairo_stroke(cr);
}

}  // namespace

PlanLabels::PlanLabels(cairo_t* cr, TextPainter& text, const PageFit& fit, const PlanStyle& style)
    : cr_(cr), text_(text), fit_(fit), style_(style) {
  // Sizes in plan metres, clamped to the page's own range.
  const double s = fit.scale();
  const double u = style.unit;
  dimensionFont_ = std::clamp(0.28 * s, std::max(1.3 * u, 1.0), style.dimensionFont);
  dimensionOffset_ = std::clamp(0.2 * s, 0.8 * u, style.dimensionOffset);
  areaFont_ = std::clamp(0.4 * s, std::max(1.6 * u, 1.0), style.areaFont);
}

std::string PlanLabels::LengthText(double metres) { return TwoDecimals(metres) + " m"; }

std::string PlanLabels::AreaText(double squareMetres) { return TwoDecimals(squareMetres) + " m²"; }

void PlanLabels::Dimensions(const PlanRun& run) {
  const double u = style_.unit;
  text_.SetFont(dimensionFont_, false);
  text_.SetMaxWidth(0);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  for (size_t i = 0; i < run.segments().size(); ++i) {
    if (run.segments()[i].kind == engine::ToolKind::Unknown) continue;
    const double metres = run.segments()[i].Length();
    if (metres < kMinLabelledLength) continue;
    const SegmentFrame f(run, i, fit_, PlanStyle::kWallThickness);
    if (f.length <= 0.0) continue;
    // Outside is -n: d below is measured outwards from the centre line.
    const double face = f.thickness / 2;
    const double line = face + dimensionOffset_;
    auto out = [&](double s, double d) { return f.At(s, -d); };

    Stroke(cr_, out(0, face + 0.4 * u), out(0, line + 0.5 * u), style_.hairLine, PlanStyle::kDimension);
    Stroke(cr_, out(f.length, face + 0.4 * u), out(f.length, line + 0.5 * u), style_.hairLine, PlanStyle::kDimension);
    Stroke(cr_, out(0, line), out(f.length, line), style_.hairLine, PlanStyle::kDimension);
    const Vec2 tick = (f.u - f.n).Normalized() * (0.6 * u);
    for (double s : {0.0, f.length}) {
      const Vec2 c = out(s, line);
      Stroke(cr_, c - tick, c + tick, style_.thinLine, PlanStyle::kInk);
    }

    const std::string label = LengthText(metres);
    const Vec2 size = text_.Measure(label);
    text_.DrawCentred(label, out(f.length / 2, line + 0.3 * u + size.y / 2), f.ReadableAngle(), PlanStyle::kInk);
  }
}

void PlanLabels::Area(const PlanRun& run) {
  if (!run.closed() || run.area() < 0.005) return;
  text_.SetFont(areaFont_, true);
  text_.SetMaxWidth(0);
  text_.DrawCentred(AreaText(run.area()), fit_.ToPage(run.AreaLabelPoint()), 0.0, PlanStyle::kInk);
}

}  // namespace layout2d
