#include "layout2d/PlanSymbols.h"

#include <array>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "layout2d/SegmentFrame.h"

namespace layout2d {

using engine::PlanSymbol;
using engine::ToolKind;

namespace {

void SetColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

constexpr double kRailingPostSpacing = 1.0;  // metres
constexpr int kMaxRailingPosts = 500;

}  // namespace

void PlanSymbols::Floor(const PlanRun& run) {
  if (!run.closed()) return;
  cairo_new_path(cr_);
  for (Vec2 p : run.points()) {
    const Vec2 q = fit_.ToPage(p);
    cairo_line_to(cr_, q.x, q.y);
  }
  cairo_close_path(cr_);
  SetColour(cr_, PlanStyle::kFloor);
  cairo_fill(cr_);
}

std::vector<std::pair<Vec2, Vec2>> PlanSymbols::BandLines(const PlanRun& run) const {
  const size_t n = run.segments().size();
  std::vector<SegmentFrame> frames;
  frames.reserve(n);
  for (size_t i = 0; i < n; ++i) frames.emplace_back(run, i, fit_, PlanStyle::kWallThickness);
  std::vector<std::pair<Vec2, Vec2>> lines;
  for (const SegmentFrame& f : frames) lines.emplace_back(f.a, f.b);
  const double shift = SegmentFrame::BandShift(run, PlanStyle::kWallThickness) * fit_.scale();
  if (shift <= 0.0 || n < 2) return lines;
  // Shifted bands meet where their centre lines cross; a mitre longer than
  // a few thicknesses (a near reversal) keeps the band's own ends instead.
  for (size_t i = 0; i < n; ++i) {
    const size_t prev = (i + n - 1) % n;
    if (!run.closed() && i == 0) continue;
    const SegmentFrame& p = frames[prev];
    const SegmentFrame& q = frames[i];
    const double cross = Cross(p.u, q.u);
    if (std::abs(cross) < 1e-6) continue;
    const Vec2 corner = q.a + q.u * (Cross(p.a - q.a, p.u) / Cross(q.u, p.u));
    if ((corner - q.a).Length() > 4.0 * shift) continue;
    lines[prev].second = corner;
    lines[i].first = corner;
  }
  return lines;
}

void PlanSymbols::Walls(const PlanRun& run) {
  const std::vector<PlanSegment>& segs = run.segments();
  const size_t n = segs.size();
  if (n == 0) return;
  auto isWall = [&](size_t i) { return segs[i].kind == ToolKind::Wall; };
  const std::vector<std::pair<Vec2, Vec2>> band = BandLines(run);

  cairo_new_path(cr_);
  cairo_set_line_width(cr_, PlanStyle::kWallThickness * fit_.scale());
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  SetColour(cr_, PlanStyle::kWall);

  size_t firstOpening = n;
  for (size_t i = 0; i < n; ++i)
    if (!isWall(i)) {
      firstOpening = i;
      break;
    }

  if (run.closed() && firstOpening == n) {
    // A room walled all round: one closed outline, so every corner is mitred.
    for (const auto& line : band) cairo_line_to(cr_, line.first.x, line.first.y);
    cairo_close_path(cr_);
    cairo_stroke(cr_);
    return;
  }

  // Walls between openings are stretches. In a closed run the stretch that
  // crosses the first point goes on through it, so start after an opening.
  // A stretch that meets an opening at a corner runs on by half its
  // thickness, so the corner is filled as if the wall went round it.
  const double half = PlanStyle::kWallThickness * fit_.scale() / 2;
  const bool closed = run.closed();
  auto corner = [&](size_t i, size_t j) {
    const Vec2 di = (segs[i].b - segs[i].a).Normalized();
    const Vec2 dj = (segs[j].b - segs[j].a).Normalized();
    return std::abs(Cross(di, dj)) > 0.1;
  };
  const size_t start = closed ? firstOpening + 1 : 0;
  bool inStretch = false;
  for (size_t step = 0; step < n; ++step) {
    const size_t i = (start + step) % n;
    if (!isWall(i)) {
      inStretch = false;
      continue;
    }
    const Vec2 u = PageFit::DirToPage((segs[i].b - segs[i].a).Normalized());
    if (!inStretch) {
      Vec2 a = band[i].first;
      const bool hasPrevious = closed || i > 0;
      if (hasPrevious && corner((i + n - 1) % n, i)) a = a - u * half;
      cairo_move_to(cr_, a.x, a.y);
      inStretch = true;
    }
    Vec2 b = band[i].second;
    const bool hasNext = closed || i + 1 < n;
    const size_t next = (i + 1) % n;
    if (hasNext && !isWall(next) && corner(i, next)) b = b + u * half;
    cairo_line_to(cr_, b.x, b.y);
  }
  cairo_stroke(cr_);
}

void PlanSymbols::Openings(const PlanRun& run) {
  const double thin = style_.thinLine;
  for (size_t i = 0; i < run.segments().size(); ++i) {
    const engine::ToolTraits& traits = *run.segments()[i].traits;
    if (traits.symbol == PlanSymbol::WallBand || traits.symbol == PlanSymbol::None) continue;
    const SegmentFrame f(run, i, fit_, PlanStyle::kWallThickness);
    if (f.length <= 0.0) continue;
    const double t = f.thickness;
    const double L = f.length;
    const bool glass = traits.glazed;
    switch (traits.symbol) {
      case PlanSymbol::WallBand:
      case PlanSymbol::None:
        break;
      case PlanSymbol::GlassBand:
        Band(f, -t / 4, t / 4, PlanStyle::kGlass);
        Line(f.At(0, -t / 4), f.At(L, -t / 4), thin, PlanStyle::kGlassEdge);
        Line(f.At(0, t / 4), f.At(L, t / 4), thin, PlanStyle::kGlassEdge);
        break;
      case PlanSymbol::Gap:
        Jambs(f);
        break;
      // Leaves hinge on the wall's inside face and open into the room.
      case PlanSymbol::SingleLeaf:
        Jambs(f);
        SwingArc(f.At(0, t / 2), f.u, f.n, L);
        Leaf(f, f.At(0, t / 2), f.u, L, glass);
        break;
      case PlanSymbol::DoubleLeaf:
        Jambs(f);
        SwingArc(f.At(0, t / 2), f.u, f.n, L / 2);
        SwingArc(f.At(L, t / 2), f.u * -1.0, f.n, L / 2);
        Leaf(f, f.At(0, t / 2), f.u, L / 2, glass);
        Leaf(f, f.At(L, t / 2), f.u * -1.0, L / 2, glass);
        break;
      case PlanSymbol::SlidingLeaves:
        Jambs(f);
        SlidingLeaf(f, 0.0, L * 0.55, t * 0.17, glass);
        SlidingLeaf(f, L * 0.45, L, -t * 0.17, glass);
        break;
      case PlanSymbol::Shutter: {
        Jambs(f);
        const double dashes[] = {style_.unit * 1.2, style_.unit * 0.7};
        cairo_set_dash(cr_, dashes, 2, 0.0);
        Line(f.At(0, 0), f.At(L, 0), thin * 1.4, PlanStyle::kInk);
        cairo_set_dash(cr_, nullptr, 0, 0.0);
        break;
      }
      case PlanSymbol::WindowLines:
        Jambs(f);
        Band(f, -t / 2, t / 2, PlanStyle::kPaper);
        for (double d : {-t / 2, 0.0, t / 2}) Line(f.At(0, d), f.At(L, d), thin, PlanStyle::kInk);
        break;
      case PlanSymbol::FrenchWindowLines:
        Jambs(f);
        Band(f, -t / 2, t / 2, PlanStyle::kPaper);
        Band(f, -t / 8, t / 8, PlanStyle::kGlass);
        for (double d : {-t / 2, t / 2}) Line(f.At(0, d), f.At(L, d), thin, PlanStyle::kInk);
        for (double d : {-t / 8, t / 8}) Line(f.At(0, d), f.At(L, d), style_.hairLine, PlanStyle::kGlassEdge);
        break;
      case PlanSymbol::RailingPosts: {
        Line(f.At(0, 0), f.At(L, 0), thin * 1.3, PlanStyle::kInk);
        const double metres = run.segments()[i].Length();
        const int gaps = std::clamp(static_cast<int>(std::ceil(metres / kRailingPostSpacing)), 1, kMaxRailingPosts);
        const double post = std::max(t * 0.35, style_.unit * 0.8);
        SetColour(cr_, PlanStyle::kInk);
        for (int k = 0; k <= gaps; ++k) {
          const Vec2 c = f.At(L * k / gaps, 0);
          cairo_rectangle(cr_, c.x - post / 2, c.y - post / 2, post, post);
        }
        cairo_fill(cr_);
        break;
      }
      case PlanSymbol::FloorEdge:
        Line(f.a, f.b, style_.hairLine, PlanStyle::kDimension);
        break;
    }
  }
}

void PlanSymbols::Jambs(const SegmentFrame& f) {
  const double t = f.thickness;
  Line(f.At(0, -t / 2), f.At(0, t / 2), style_.thinLine, PlanStyle::kWall);
  Line(f.At(f.length, -t / 2), f.At(f.length, t / 2), style_.thinLine, PlanStyle::kWall);
}

void PlanSymbols::Leaf(const SegmentFrame& f, Vec2 hinge, Vec2 along, double length, bool glass) {
  // The leaf stands open across the wall, on the inside of its swing arc.
  const double w = std::max(f.thickness * 0.2, style_.thinLine * 1.5);
  const Vec2 p0 = hinge;
  const Vec2 p1 = hinge + f.n * length;
  const Vec2 p2 = p1 + along * w;
  const Vec2 p3 = p0 + along * w;
  LeafShape({p0, p1, p2, p3}, glass);
}

void PlanSymbols::Quad(const std::array<Vec2, 4>& corners) {
  cairo_new_path(cr_);
  cairo_move_to(cr_, corners[0].x, corners[0].y);
  for (size_t i = 1; i < corners.size(); ++i) cairo_line_to(cr_, corners[i].x, corners[i].y);
  cairo_close_path(cr_);
}

void PlanSymbols::LeafShape(const std::array<Vec2, 4>& corners, bool glass) {
  Quad(corners);
  SetColour(cr_, glass ? PlanStyle::kGlass : PlanStyle::kPaper);
  cairo_fill_preserve(cr_);
  cairo_set_line_width(cr_, style_.thinLine);
  SetColour(cr_, glass ? PlanStyle::kGlassEdge : PlanStyle::kInk);
  cairo_stroke(cr_);
}

void PlanSymbols::SwingArc(Vec2 centre, Vec2 from, Vec2 to, double radius) {
  const double a = std::atan2(from.y, from.x);
  cairo_new_path(cr_);
  if (Cross(from, to) > 0)
    cairo_arc(cr_, centre.x, centre.y, radius, a, a + std::numbers::pi / 2);
  else
    cairo_arc_negative(cr_, centre.x, centre.y, radius, a, a - std::numbers::pi / 2);
  cairo_set_line_width(cr_, style_.hairLine);
  SetColour(cr_, PlanStyle::kDimension);
  cairo_stroke(cr_);
}

void PlanSymbols::SlidingLeaf(const SegmentFrame& f, double s0, double s1, double d, bool glass) {
  const double half = std::max(f.thickness * 0.1, style_.thinLine);
  const Vec2 p0 = f.At(s0, d - half);
  const Vec2 p1 = f.At(s1, d - half);
  const Vec2 p2 = f.At(s1, d + half);
  const Vec2 p3 = f.At(s0, d + half);
  LeafShape({p0, p1, p2, p3}, glass);
}

void PlanSymbols::Line(Vec2 p, Vec2 q, double width, Rgb colour) {
  cairo_new_path(cr_);
  cairo_move_to(cr_, p.x, p.y);
  cairo_line_to(cr_, q.x, q.y);
  cairo_set_line_width(cr_, width);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  SetColour(cr_, colour);
  cairo_stroke(cr_);
}

void PlanSymbols::Band(const SegmentFrame& f, double d0, double d1, Rgb fill) {
  const Vec2 p0 = f.At(0, d0);
  const Vec2 p1 = f.At(f.length, d0);
  const Vec2 p2 = f.At(f.length, d1);
  const Vec2 p3 = f.At(0, d1);
  Quad({p0, p1, p2, p3});
  SetColour(cr_, fill);
  cairo_fill(cr_);
}

}  // namespace layout2d
