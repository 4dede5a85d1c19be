#include "layout2d/PlanLabels.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "layout2d/LengthTable.h"
#include "layout2d/SegmentFrame.h"

namespace layout2d {

namespace {

std::string TwoDecimals(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  if (result.ec != std::errc()) return "?";
  return std::string(buffer, result.ptr);
}

}  // namespace

PlanLabels::PlanLabels(cairo_t* cr, TextPainter& text, const PageFit& fit, const PlanStyle& style, LabelSpace& space)
    : cr_(cr), text_(text), fit_(fit), style_(style), space_(space) {
  // Sizes in plan metres, clamped to the page's own range, never below
  // the page's least text.
  const double s = fit.scale();
  const double u = style.unit;
  minDimensionFont_ = std::max({1.3 * u, 1.0, style.minText});
  dimensionFont_ = std::clamp(0.28 * s, minDimensionFont_, style.dimensionFont);
  dimensionOffset_ = std::clamp(0.2 * s, 0.8 * u, style.dimensionOffset);
  minAreaFont_ = std::max({1.6 * u, 1.0, style.minText});
  areaFont_ = std::clamp(0.4 * s, minAreaFont_, style.areaFont);
  numberFont_ = minDimensionFont_;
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

PlanLabels::Dimension PlanLabels::DimensionOf(const SegmentFrame& f, double side) const {
  const double offset = f.thickness / 2 + dimensionOffset_;
  return {f.At(0, side * offset), f.At(f.length, side * offset), offset, side};
}

void PlanLabels::TakeWallsAndLines(const std::vector<PlanRun>& runs) {
  const double u = style_.unit;
  for (const PlanRun& run : runs)
    for (size_t i = 0; i < run.segments().size(); ++i) {
      const SegmentFrame f(run, i, fit_, PlanStyle::kWallThickness);
      if (f.length <= 0.0 || run.segments()[i].kind == engine::ToolKind::Unknown) continue;
      space_.Take(LabelSpace::Band(f.At(0, 0), f.At(f.length, 0), f.thickness / 2), LabelSpace::Kind::Wall);
    }
  floors_.emplace(runs);
  // Plan metres from a closed run's measured line to its outside dimension line.
  const double outsideLine =
      fit_.scale() > 0 ? PlanStyle::kWallThickness + dimensionOffset_ / fit_.scale() : 0.0;
  for (const PlanRun& run : runs) {
    std::vector<signed char>& sides = sides_[&run];
    sides.assign(run.segments().size(), -1);
    for (size_t i = 0; i < run.segments().size(); ++i) {
      if (!Labelled(run, i)) continue;
      const SegmentFrame f(run, i, fit_, PlanStyle::kWallThickness);
      if (f.length <= 0.0) continue;
      const PlanSegment& s = run.segments()[i];
      if (run.closed()) {
        // Rooms a wall apart: the outside line would run through the
        // neighbour's floor, so it goes inside its own room.
        const Vec2 outward = (s.b - s.a).Normalized().Perp() * -static_cast<double>(run.InsideSide(i));
        if (floors_->OverNeighbour(run, i, outward * outsideLine)) sides[i] = 1;
      }
      const Dimension d = DimensionOf(f, sides[i]);
      auto across = [&](double at, double dist) { return f.At(at, d.side * dist); };
      space_.Take(LabelSpace::Band(d.from, d.to, style_.hairLine / 2), LabelSpace::Kind::Line);
      for (Vec2 end : {d.from, d.to}) space_.Take(LabelSpace::Box(end, f.u, 0.45 * u, 0.45 * u), LabelSpace::Kind::Line);
      for (double at : {0.0, f.length})
        space_.Take(LabelSpace::Band(across(at, f.thickness / 2 + 0.4 * u), across(at, d.offset + 0.5 * u), style_.hairLine),
                    LabelSpace::Kind::Line);
    }
  }
}

std::optional<Vec2> PlanLabels::Away(const Placing& p) const {
  // Rows outward, each slid along to either side, nearest first.
  std::vector<Vec2> offsets;
  for (int row = 0; row <= p.rows; ++row)
    for (int side = -p.sides; side <= p.sides; ++side)
      if (row != 0 || side != 0) offsets.push_back(p.outward * (row * p.step) + p.slide * (1.1 * side));
  std::stable_sort(offsets.begin(), offsets.end(), [](Vec2 a, Vec2 b) { return Dot(a, a) < Dot(b, b); });
  for (const Vec2& offset : offsets) {
    const Vec2 at = p.from + offset;
    const Quad box = LabelSpace::Box(at, p.along, p.hw, p.hh);
    if (space_.Free(box) && space_.Clear(LeaderTo(p.anchor, box), p.crossWalls)) return at;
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

void PlanLabels::Place(const std::string& label, const Placing& p, Vec2 at, bool leader, double angle,
                       PlacedLabel::Kind kind) {
  const Quad box = LabelSpace::Box(at, p.along, p.hw, p.hh);
  PlacedLabel placed{label, box, leader, {}, kind, p.anchor, group_};
  if (leader) {
    placed.leaderLine = LeaderTo(p.anchor, box);
    const Quad& line = placed.leaderLine;
    Stroke((line[0] + line[3]) * 0.5, (line[1] + line[2]) * 0.5, style_.hairLine, PlanStyle::kDimension);
    space_.Take(line, LabelSpace::Kind::Leader);
  }
  text_.DrawCentred(label, at, angle, PlanStyle::kInk);
  space_.Take(box, LabelSpace::Kind::Text);
  placed_.push_back(std::move(placed));
}

bool PlanLabels::Number(const std::string& label, Placing p, bool far) {
  const std::string number = std::to_string(numbered_.size() + 1);
  text_.SetFont(numberFont_, true);
  const Vec2 size = text_.Measure(number);
  const double u = style_.unit;
  // Numbers stand upright, whichever way their line runs.
  p.along = {1.0, 0.0};
  p.hw = size.x / 2 + 0.1 * u;
  p.hh = size.y / 2;
  p.from = p.anchor + p.outward.Normalized() * (0.3 * u + p.hh);
  p.step = size.y + 0.3 * u;
  p.slide = p.outward.Normalized().Perp() * std::max(2 * p.hw, 2 * p.hh);  // across its way out
  // A number is small: it may go further than a label, its leader still
  // short; far, it may go further still, its leader crossing walls.
  p.rows = far ? 24 : 14;
  p.sides = far ? 16 : 10;
  p.crossWalls = far;
  std::optional<Vec2> at;
  if (space_.Free(LabelSpace::Box(p.from, p.along, p.hw, p.hh))) at = p.from;
  else at = Away(p);
  if (!at) return false;
  Place(number, p, *at, *at != p.from, 0.0, PlacedLabel::Kind::Number);
  numbered_.push_back({static_cast<int>(numbered_.size() + 1), label});
  return true;
}

bool PlanLabels::NumberOnLine(const std::string& label, Placing p) {
  const std::string number = std::to_string(numbered_.size() + 1);
  text_.SetFont(numberFont_, true);
  const Vec2 size = text_.Measure(number);
  p.along = {1.0, 0.0};
  p.hw = size.x / 2 + 0.1 * style_.unit;
  p.hh = size.y / 2;
  const Vec2 along = p.slide.Normalized();
  for (int k = 0; k <= 20; ++k)
    for (int sign : {1, -1}) {
      const Vec2 at = p.anchor + along * (sign * k * 2.2 * std::max(p.hw, p.hh));
      const Quad box = LabelSpace::Box(at, p.along, p.hw, p.hh);
      if (!space_.FreeBesideLines(box)) continue;
      p.anchor = at;
      Place(number, p, at, false, 0.0, PlacedLabel::Kind::Number);
      numbered_.push_back({static_cast<int>(numbered_.size() + 1), label});
      return true;
    }
  return false;
}

void PlanLabels::Dimensions(const PlanRun& run) {
  const double u = style_.unit;
  text_.SetMaxWidth(0);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  const auto sides = sides_.find(&run);
  group_ = run.groupID();
  for (size_t i = 0; i < run.segments().size(); ++i) {
    if (!Labelled(run, i)) continue;
    const SegmentFrame f(run, i, fit_, PlanStyle::kWallThickness);
    if (f.length <= 0.0) continue;
    text_.SetFont(dimensionFont_, false);
    const double side = sides != sides_.end() && i < sides->second.size() ? sides->second[i] : -1.0;
    // Distances below are measured from the band's centre towards the line's side.
    auto out = [&](double s, double d) { return f.At(s, side * d); };
    const Dimension d = DimensionOf(f, side);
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
    const double angle = f.ReadableAngle();
    Placing p;
    p.along = {std::cos(angle), std::sin(angle)};
    p.anchor = (d.from + d.to) * 0.5;
    p.outward = f.n * side;  // away from the wall
    auto sized = [&](Vec2 size) {
      p.hw = size.x / 2 + 0.15 * u;
      p.hh = size.y / 2;
      p.from = out(f.length / 2, d.offset + 0.3 * u + p.hh);  // beside the dimension line
      p.step = size.y + 0.5 * u;
      p.slide = f.u * p.hw;
      p.crossWalls = false;
      return size.x + 1.2 * u <= f.length;  // fits beside its line
    };

    // Beside the line when it fits and is free, else the first free place
    // further out, with a leader.
    if (sized(known->second) && space_.Free(LabelSpace::Box(p.from, p.along, p.hw, p.hh))) {
      Place(label, p, p.from, false, angle, PlacedLabel::Kind::Length);
      continue;
    }
    if (crowded_ >= kCrowded) {  // the page is evidently full
      ++leftOut_;
      continue;
    }
    if (const std::optional<Vec2> at = Away(p)) {
      Place(label, p, *at, true, angle, PlacedLabel::Kind::Length);
      continue;
    }
    // No place near at full size: smaller, down to the readable minimum;
    // else a number beside the line; only then a leader across walls (into
    // a neighbouring room), or a number further away.
    ++crowded_;
    const Placing full = p;
    bool placed = false;
    for (double font = dimensionFont_ * 0.8; !placed && font >= minDimensionFont_ - 1e-9;
         font = font > minDimensionFont_ ? std::max(font * 0.8, minDimensionFont_) : 0.0) {
      text_.SetFont(font, false);
      if (sized(text_.Measure(label)) && space_.Free(LabelSpace::Box(p.from, p.along, p.hw, p.hh))) {
        Place(label, p, p.from, false, angle, PlacedLabel::Kind::Length);
        placed = true;
      } else if (const std::optional<Vec2> at = Away(p)) {
        Place(label, p, *at, true, angle, PlacedLabel::Kind::Length);
        placed = true;
      }
    }
    if (placed || Number(label, full, false)) continue;
    p = full;
    p.crossWalls = true;
    text_.SetFont(dimensionFont_, false);
    if (const std::optional<Vec2> at = Away(p)) {
      Place(label, p, *at, true, angle, PlacedLabel::Kind::Length);
    } else if (!Number(label, full, true) && !NumberOnLine(label, full)) {
      ++leftOut_;
    }
  }
}

void PlanLabels::Area(const PlanRun& run, const std::string& name) {
  if (!run.closed() || run.area() < 0.005) return;
  group_ = run.groupID();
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
    if (space_.Free(LabelSpace::Box(centre, p.along, p.hw, p.hh)))
      return Place(label, p, centre, false, 0.0, PlacedLabel::Kind::Area);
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
    if (const std::optional<Vec2> at = Away(p)) return Place(label, p, *at, true, 0.0, PlacedLabel::Kind::Area);
  }
  ++crowded_;
  p.outward = {0.0, -1.0};
  if (!Number(label, p, false) && !Number(label, p, true)) ++leftOut_;
}

void PlanLabels::Table() {
  if ((numbered_.empty() && leftOut_ == 0) || !floors_) return;
  std::vector<LengthTable::Row> rows;
  for (const Numbered& n : numbered_) rows.push_back({std::to_string(n.number), n.text});
  LengthTable table(cr_, text_, fit_, style_, space_, *floors_);
  const LengthTable::Result result = table.Draw(rows, leftOut_, numberFont_);
  placed_.insert(placed_.end(), result.placed.begin(), result.placed.end());
  leftOut_ += result.unlisted;
}

}  // namespace layout2d
