#include "layout2d/PlanLabels.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "layout2d/SegmentFrame.h"

namespace layout2d {

namespace {

std::string TwoDecimals(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  if (result.ec != std::errc()) return "?";
  return std::string(buffer, result.ptr);
}

// How far a label may move from its place: further away its leader would
// lead the eye across the plan, and the label is left out instead.
constexpr int kRows = 6;   // rows outward
constexpr int kSides = 4;  // label widths to either side

}  // namespace

PlanLabels::PlanLabels(cairo_t* cr, TextPainter& text, const PageFit& fit, const PlanStyle& style, LabelSpace& space)
    : cr_(cr), text_(text), fit_(fit), style_(style), space_(space) {
  // Sizes in plan metres, clamped to the page's own range, never below
  // the page's least text.
  const double s = fit.scale();
  const double u = style.unit;
  dimensionFont_ = std::clamp(0.28 * s, std::max({1.3 * u, 1.0, style.minText}), style.dimensionFont);
  dimensionOffset_ = std::clamp(0.2 * s, 0.8 * u, style.dimensionOffset);
  minAreaFont_ = std::max({1.6 * u, 1.0, style.minText});
  areaFont_ = std::clamp(0.4 * s, minAreaFont_, style.areaFont);
}

std::string PlanLabels::LengthText(double metres) { return TwoDecimals(metres) + " m"; }

std::string PlanLabels::AreaText(double squareMetres) { return TwoDecimals(squareMetres) + " m²"; }

void PlanLabels::Stroke(Vec2 p, Vec2 q, double width, Rgb c) {
  cairo_new_path(cr_);
  cairo_move_to(cr_, p.x, p.y);
  cairo_line_to(cr_, q.x, q.y);
  cairo_set_line_width(cr_, width);
  cairo_set_source_rgb(cr_, c.r, c.g, c.b);
  cairo_stroke(cr_);
}

bool PlanLabels::Labelled(const PlanRun& run, size_t i) const {
  const PlanSegment& s = run.segments()[i];
  return s.kind != engine::ToolKind::Unknown && s.Length() >= kMinLabelledLength;
}

PlanLabels::Dimension PlanLabels::DimensionOf(const SegmentFrame& f) const {
  const double offset = f.thickness / 2 + dimensionOffset_;
  return {f.At(0, -offset), f.At(f.length, -offset), offset};
}

void PlanLabels::TakeWallsAndLines(const PlanRun& run) {
  const double u = style_.unit;
  for (size_t i = 0; i < run.segments().size(); ++i) {
    const SegmentFrame f(run, i, fit_, PlanStyle::kWallThickness);
    if (f.length <= 0.0 || run.segments()[i].kind == engine::ToolKind::Unknown) continue;
    space_.Take(LabelSpace::Band(f.At(0, 0), f.At(f.length, 0), f.thickness / 2), LabelSpace::Kind::Wall);
    if (!Labelled(run, i)) continue;
    const Dimension d = DimensionOf(f);
    space_.Take(LabelSpace::Band(d.from, d.to, style_.hairLine / 2), LabelSpace::Kind::Line);
    for (Vec2 end : {d.from, d.to}) space_.Take(LabelSpace::Box(end, f.u, 0.45 * u, 0.45 * u), LabelSpace::Kind::Line);  // the ticks
    for (double s : {0.0, f.length})
      space_.Take(LabelSpace::Band(f.At(s, -(f.thickness / 2 + 0.4 * u)), f.At(s, -(d.offset + 0.5 * u)), style_.hairLine),
                  LabelSpace::Kind::Line);
  }
}

std::optional<Vec2> PlanLabels::Away(const Placing& p) const {
  // Rows outward, each slid along to either side, nearest first.
  std::vector<Vec2> offsets;
  for (int row = 0; row <= kRows; ++row)
    for (int side = -kSides; side <= kSides; ++side)
      if (row != 0 || side != 0) offsets.push_back(p.outward * (row * p.step) + p.slide * (1.1 * side));
  std::stable_sort(offsets.begin(), offsets.end(), [](Vec2 a, Vec2 b) { return Dot(a, a) < Dot(b, b); });
  for (const Vec2& offset : offsets) {
    const Vec2 at = p.from + offset;
    const Quad box = LabelSpace::Box(at, p.along, p.hw, p.hh);
    if (space_.Free(box) && (p.crossTexts || space_.Clear(LeaderTo(p.anchor, box), p.crossWalls))) return at;
  }
  return std::nullopt;
}

Quad PlanLabels::LeaderTo(Vec2 anchor, const Quad& box) const {
  // To the middle of the box's long side nearer the anchor.
  const Vec2 foot = (box[0] + box[1]) * 0.5;
  const Vec2 head = (box[2] + box[3]) * 0.5;
  const Vec2 end = Dot(foot - anchor, foot - anchor) < Dot(head - anchor, head - anchor) ? foot : head;
  return LabelSpace::Band(anchor, end, style_.hairLine / 2);
}

void PlanLabels::Place(const std::string& label, const Placing& p, Vec2 at, bool leader, double angle) {
  const Quad box = LabelSpace::Box(at, p.along, p.hw, p.hh);
  if (leader) {
    const Quad line = LeaderTo(p.anchor, box);
    Stroke((line[0] + line[3]) * 0.5, (line[1] + line[2]) * 0.5, style_.hairLine, PlanStyle::kDimension);
    space_.Take(line, LabelSpace::Kind::Line);
  }
  text_.DrawCentred(label, at, angle, PlanStyle::kInk);
  space_.Take(box, LabelSpace::Kind::Text);
  placed_.push_back({label, box, leader});
}

void PlanLabels::Dimensions(const PlanRun& run) {
  const double u = style_.unit;
  text_.SetFont(dimensionFont_, false);
  text_.SetMaxWidth(0);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  for (size_t i = 0; i < run.segments().size(); ++i) {
    if (!Labelled(run, i)) continue;
    const SegmentFrame f(run, i, fit_, PlanStyle::kWallThickness);
    if (f.length <= 0.0) continue;
    // Outside is -n: distances below are measured outwards from the band's centre.
    auto out = [&](double s, double d) { return f.At(s, -d); };
    const Dimension d = DimensionOf(f);
    const double face = f.thickness / 2;

    Stroke(out(0, face + 0.4 * u), out(0, d.offset + 0.5 * u), style_.hairLine, PlanStyle::kDimension);
    Stroke(out(f.length, face + 0.4 * u), out(f.length, d.offset + 0.5 * u), style_.hairLine, PlanStyle::kDimension);
    Stroke(d.from, d.to, style_.hairLine, PlanStyle::kDimension);
    const Vec2 tick = (f.u - f.n).Normalized() * (0.6 * u);
    for (Vec2 c : {d.from, d.to}) Stroke(c - tick, c + tick, style_.thinLine, PlanStyle::kInk);

    const std::string label = LengthText(run.segments()[i].Length());
    // Lengths repeat (a plan of many equal walls): each text is measured once.
    auto known = dimensionSizes_.find(label);
    if (known == dimensionSizes_.end()) known = dimensionSizes_.emplace(label, text_.Measure(label)).first;
    const Vec2 size = known->second;
    const double angle = f.ReadableAngle();
    Placing p;
    p.along = {std::cos(angle), std::sin(angle)};
    p.hw = size.x / 2 + 0.15 * u;
    p.hh = size.y / 2;
    p.anchor = (d.from + d.to) * 0.5;
    p.from = out(f.length / 2, d.offset + 0.3 * u + p.hh);  // beside the dimension line
    p.outward = f.n * -1.0;
    p.step = size.y + 0.5 * u;
    p.slide = f.u * p.hw;
    p.crossWalls = false;

    // Beside the line when it fits and is free, else the first free place
    // further out, with a leader.
    const bool fits = size.x + 1.2 * u <= f.length;
    if (fits && space_.Free(LabelSpace::Box(p.from, p.along, p.hw, p.hh))) {
      Place(label, p, p.from, false, angle);
    } else if (leftOut_ >= kCrowded) {
      // The page is evidently full: searching around every further segment
      // would cost far more than drawing the plan (quadratic in its size).
      ++leftOut_;
    } else if (const std::optional<Vec2> at = Away(p)) {
      Place(label, p, *at, true, angle);
    } else if (p.crossWalls = true; const std::optional<Vec2> across = Away(p)) {
      // Hemmed in by walls (a gap between rooms): its leader crosses one.
      Place(label, p, *across, true, angle);
    } else if (p.crossTexts = true; const std::optional<Vec2> anywhere = Away(p)) {
      // Hemmed in by texts too (rooms drawn over each other).
      Place(label, p, *anywhere, true, angle);
    } else {  // no free place near its segment
      ++leftOut_;
    }
  }
}

void PlanLabels::Area(const PlanRun& run, const std::string& name) {
  if (!run.closed() || run.area() < 0.005) return;
  const std::string label = name.empty() ? AreaText(run.area()) : name + "  " + AreaText(run.area());
  const Vec2 centre = fit_.ToPage(run.AreaLabelPoint());
  // The largest size from the full one down to the minimum that fits free.
  double font = areaFont_;
  Placing p;
  p.anchor = p.from = centre;
  p.along = {1.0, 0.0};
  for (;;) {
    text_.SetFont(font, true);
    text_.SetMaxWidth(0);
    const Vec2 size = text_.Measure(label);
    p.hw = size.x / 2;
    p.hh = size.y / 2;
    if (space_.Free(LabelSpace::Box(centre, p.along, p.hw, p.hh))) return Place(label, p, centre, false, 0.0);
    if (font <= minAreaFont_) break;
    font = std::max(font * 0.85, minAreaFont_);
  }
  // A room too small for its area: the label goes outside, its leader
  // reaching in across the wall; above the room first, then below.
  p.step = 2 * p.hh + 0.5 * style_.unit;
  p.slide = {p.hw, 0.0};
  p.crossWalls = true;
  for (Vec2 outward : {Vec2{0.0, -1.0}, Vec2{0.0, 1.0}}) {
    p.outward = outward;
    if (const std::optional<Vec2> at = Away(p)) return Place(label, p, *at, true, 0.0);
  }
  ++leftOut_;
}

}  // namespace layout2d
