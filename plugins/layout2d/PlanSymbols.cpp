/*
 * Paints a run's floor, walls and openings onto a cairo context. Walls and openings first turn the
 * run into a room model, take shapes in plan metres from it, and convert them to page coordinates
 * through the fit just before drawing. Each drawing step ends in a fill or stroke that clears the
 * path, so no outline leaks into the next one. Colour, line width, join and cap stay set on the
 * context after a call.
 */
#include "layout2d/PlanSymbols.h"

#include <array>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "room/PlanSymbolShapes.h"
#include "room/PlanWallBands.h"
#include "room/RoomModel.h"

namespace layout2d {

using engine::PlanSymbol;

namespace {

void SetColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }


}  // namespace

void PlanSymbols::Floor(const PlanRun& run) {
  // An open run encloses no area, and closing its path would fill a shape that was not measured.
  if (!run.closed()) return;
  cairo_new_path(cr_);
  for (Vec2 p : run.points()) {
    const Vec2 q = fit_.ToPage(p);
    // On an empty path cairo_line_to acts as a move, so the first point needs no special case.
    cairo_line_to(cr_, q.x, q.y);
  }
  cairo_close_path(cr_);
  SetColour(cr_, PlanStyle::kFloor);
  cairo_fill(cr_);
}

void PlanSymbols::Walls(const PlanRun& run) {
  if (run.segments().empty()) return;
  // The stroke itself is the band: its width is the wall thickness in page units, and the band's
  // points are its centre line.
  cairo_set_line_width(cr_, PlanStyle::kWallThickness * fit_.scale());
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  SetColour(cr_, PlanStyle::kWall);
  for (const room::PlanWallBand& band : room::PlanWallBands::Of(ModelOf(run), engine::ToolFamily::Wall)) {
    cairo_new_path(cr_);
    for (room::PlanVec p : band.points) {
      const Vec2 q = fit_.ToPage({p.x, p.z});
      cairo_line_to(cr_, q.x, q.y);
    }
    // Closing the path mitres the last corner like the others; just returning to the first point
    // would leave two butt ends with a notch between them.
    if (band.closed) cairo_close_path(cr_);
    cairo_stroke(cr_);
  }
}

room::RoomModel PlanSymbols::ModelOf(const PlanRun& run) {
  // The run's points arrive last end first: its segments, turned round and
  // taken in reverse, are the segments as measured.
  const std::vector<PlanSegment>& segs = run.segments();
  std::vector<room::SegmentInput> measured;
  measured.reserve(segs.size());
  // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and an
  // empty run is skipped. Segments P0-P1 and P1-P2 become P2-P1, then P1-P0.
  for (size_t k = segs.size(); k-- > 0;) {
    const PlanSegment& s = segs[k];
    measured.push_back({s.name, {s.b.x, s.b.y}, {s.a.x, s.a.y}, s.Length()});
  }
  return room::RoomModel::Build({measured}, {room::Dimensions{}.height, PlanStyle::kWallThickness});
}

void PlanSymbols::Openings(const PlanRun& run) {
  using Shapes = room::PlanSymbolShapes;
  using Stroke = Shapes::Stroke;
  const room::RoomModel model = ModelOf(run);
  const size_t n = model.walls().size();
  auto page = [&](room::PlanVec p) { return fit_.ToPage({p.x, p.z}); };
  const double thin = style_.thinLine;
  for (size_t k = 0; k < n; ++k) {
    // The shapes of one segment are painted in layers: jambs, bands, other lines, arcs, leaves,
    // sliders, posts. A later layer covers an earlier one, so a leaf's fill hides what lies under
    // it.
    const Shapes shapes = Shapes::Of(model, k);
    for (const Shapes::Line& l : shapes.lines)
      if (l.stroke == Stroke::Jamb) Line(page(l.a), page(l.b), thin, PlanStyle::kWall);
    for (const Shapes::Band& b : shapes.bands) {
      Quad({page(b.corners[0]), page(b.corners[1]), page(b.corners[2]), page(b.corners[3])});
      SetColour(cr_, b.fill == Shapes::Fill::Glass ? PlanStyle::kGlass : PlanStyle::kPaper);
      cairo_fill(cr_);
    }
    for (const Shapes::Line& l : shapes.lines) {
      const Vec2 a = page(l.a), b = page(l.b);
      switch (l.stroke) {
        case Stroke::Jamb: break;  // drawn first
        case Stroke::Ink: Line(a, b, thin, PlanStyle::kInk); break;
        case Stroke::GlassEdge: Line(a, b, thin, PlanStyle::kGlassEdge); break;
        case Stroke::GlassHair: Line(a, b, style_.hairLine, PlanStyle::kGlassEdge); break;
        case Stroke::Shutter: {
          const double dashes[] = {style_.unit * 1.2, style_.unit * 0.7};
          // Line leaves the dash alone, so it is cleared again below; otherwise the strokes that
          // follow would be dashed too.
          cairo_set_dash(cr_, dashes, 2, 0.0);
          Line(a, b, thin * 1.4, PlanStyle::kInk);
          cairo_set_dash(cr_, nullptr, 0, 0.0);
          break;
        }
        case Stroke::Railing: Line(a, b, thin * 1.3, PlanStyle::kInk); break;
        case Stroke::FloorEdge: Line(a, b, style_.hairLine, PlanStyle::kDimension); break;
      }
    }
    for (const Shapes::Arc& arc : shapes.arcs)
      SwingArc(page(arc.centre), PageFit::DirToPage({arc.closed.x, arc.closed.z}),
               PageFit::DirToPage({arc.open.x, arc.open.z}), arc.radius * fit_.scale());
    // A fifth of the wall thickness, but at least 1.5 thin lines: the outline takes half a line
    // from each side, so some fill still shows at small scales.
    const double leafWidth = std::max(PlanStyle::kWallThickness * fit_.scale() * 0.2, thin * 1.5);
    for (const Shapes::Leaf& leaf : shapes.leaves) {
      const Vec2 p0 = page(leaf.hinge), p1 = page(leaf.tip);
      const Vec2 along = PageFit::DirToPage({leaf.side.x, leaf.side.z}) * leafWidth;
      LeafShape({p0, p1, p1 + along, p0 + along}, leaf.glass);
    }
    for (const Shapes::Slider& slider : shapes.sliders) {
      const Vec2 a = page(slider.a), b = page(slider.b);
      // This reaches from the centre line to one edge, so the leaf is twice as wide, at least two
      // thin lines. If both ends coincide, the direction is (0, 0) and the leaf has no width.
      const Vec2 across = (b - a).Normalized().Perp() * std::max(slider.halfWidth * fit_.scale(), thin);
      LeafShape({a - across, b - across, b + across, a + across}, slider.glass);
    }
    if (!shapes.posts.empty()) {
      const double post = std::max(PlanStyle::kWallThickness * fit_.scale() * 0.35, style_.unit * 0.8);
      SetColour(cr_, PlanStyle::kInk);
      for (room::PlanVec p : shapes.posts) {
        const Vec2 c = page(p);
        // The squares are centred on their posts and gathered in one path, which is filled once
        // after the loop.
        cairo_rectangle(cr_, c.x - post / 2, c.y - post / 2, post, post);
      }
      cairo_fill(cr_);
    }
  }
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
  // Preserving the path lets the same outline be stroked afterwards.
  cairo_fill_preserve(cr_);
  cairo_set_line_width(cr_, style_.thinLine);
  SetColour(cr_, glass ? PlanStyle::kGlassEdge : PlanStyle::kInk);
  cairo_stroke(cr_);
}

// Draws a quarter circle that starts at `from`; `to` only decides the turn, by the sign of the
// cross product. Page y points down and cairo's angles grow from +x towards +y. From (1, 0) to (0,
// 1) the product is 1 and the arc runs from 0 to pi/2; to (0, -1) it is -1 and the arc runs from 0
// to -pi/2.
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

void PlanSymbols::Line(Vec2 p, Vec2 q, double width, Rgb colour) {
  cairo_new_path(cr_);
  cairo_move_to(cr_, p.x, p.y);
  cairo_line_to(cr_, q.x, q.y);
  cairo_set_line_width(cr_, width);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  SetColour(cr_, colour);
  cairo_stroke(cr_);
}

}  // namespace layout2d
