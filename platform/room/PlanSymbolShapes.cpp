/*
 * Turns one wall line into drawable shapes: a local frame gives distance along the line and across
 * its centre, and the symbol kind picks which shapes to add. Small lambdas place most shapes
 * through that frame. Swinging leaves instead start from the opening's hinge and strike points on
 * the inner face.
 */
#include "room/PlanSymbolShapes.h"

#include <algorithm>
#include <cmath>

#include "room/RoomModel.h"

namespace room {

PlanSymbolShapes PlanSymbolShapes::Of(const RoomModel& model, size_t index) {
  using engine::PlanSymbol;
  PlanSymbolShapes out;
  const Wall& w = model.walls()[index];
  if (!w.hasDirection()) return out;
  const double L = w.planLength(), t = w.thickness;
  // Across the wall line, from its centre (positive towards the room).
  const double c = -w.shift;
  // Wall::At counts across from the measured line, so c moves the zero to the centre line. In a
  // closed run 0.2 thick, c is -0.1, and d = 0.1 lands on the measured line, the inner face.
  auto at = [&](double s, double d) { return w.At(s, c + d); };
  // Along the wall line from the hinge end (the measured end) to the other.
  auto fromHinge = [&](double s, double d) { return at(L - s, d); };
  auto line = [&](double s0, double s1, double d, Stroke stroke) { out.lines.push_back({at(s0, d), at(s1, d), stroke}); };
  auto band = [&](double d0, double d1, Fill fill) {
    out.bands.push_back({{at(0, d0), at(L, d0), at(L, d1), at(0, d1)}, fill});
  };
  auto jambs = [&] {
    out.lines.push_back({at(0, -t / 2), at(0, t / 2), Stroke::Jamb});
    out.lines.push_back({at(L, -t / 2), at(L, t / 2), Stroke::Jamb});
  };
  const Opening* o = model.OpeningOf(index);
  // Leaves hinge on the inner face and open into the room.
  auto swing = [&](PlanVec hinge, PlanVec other, double length) {
    const PlanVec closed = (other - hinge).Normalized();
    out.leaves.push_back({hinge, hinge + w.inward * length, closed, w.traits->glazed});
    out.arcs.push_back({hinge, length, closed, w.inward});
  };
  switch (w.traits->symbol) {
    case PlanSymbol::None:
    case PlanSymbol::WallBand: break;
    case PlanSymbol::GlassBand:
      band(-t / 4, t / 4, Fill::Glass);
      line(0, L, -t / 4, Stroke::GlassEdge);
      line(0, L, t / 4, Stroke::GlassEdge);
      break;
    case PlanSymbol::Gap: jambs(); break;
    case PlanSymbol::SingleLeaf:
      jambs();
      if (o) swing(o->hinge, o->strike, L);
      break;
    case PlanSymbol::DoubleLeaf:
      jambs();
      if (o) {
        // Each leaf spans half the opening; swapping hinge and strike for the second makes them
        // meet in the middle when closed.
        swing(o->hinge, o->strike, L / 2);
        swing(o->strike, o->hinge, L / 2);
      }
      break;
    case PlanSymbol::SlidingLeaves: {
      jambs();
      // Two leaves overlapping in the middle, one each side of the wall's middle.
      const double d = t * 0.17, half = t * 0.1;
      // The leaves overlap from 0.45 L to 0.55 L. At t = 0.2 their centre lines lie 0.034 either
      // side of the middle, each leaf 0.04 thick, leaving 0.028 between.
      out.sliders.push_back({fromHinge(0, d), fromHinge(L * 0.55, d), half, w.traits->glazed});
      out.sliders.push_back({fromHinge(L * 0.45, -d), fromHinge(L, -d), half, w.traits->glazed});
      break;
    }
    case PlanSymbol::Shutter:
      jambs();
      line(0, L, 0, Stroke::Shutter);
      break;
    case PlanSymbol::WindowLines:
      jambs();
      band(-t / 2, t / 2, Fill::Paper);
      for (double d : {-t / 2, 0.0, t / 2}) line(0, L, d, Stroke::Ink);
      break;
    case PlanSymbol::FrenchWindowLines:
      jambs();
      band(-t / 2, t / 2, Fill::Paper);
      band(-t / 8, t / 8, Fill::Glass);
      for (double d : {-t / 2, t / 2}) line(0, L, d, Stroke::Ink);
      for (double d : {-t / 8, t / 8}) line(0, L, d, Stroke::GlassHair);
      break;
    case PlanSymbol::RailingPosts: {
      line(0, L, 0, Stroke::Railing);
      // Rounding up keeps gaps within the spacing until the cap: L = 2.5 gives 3 gaps and 4 posts,
      // about 0.83 apart. The lower bound of 1 keeps the divisor below from being zero.
      const int gaps = std::clamp(static_cast<int>(std::ceil(L / kRailingPostSpacing)), 1, kMaxRailingPosts);
      for (int k = 0; k <= gaps; ++k) out.posts.push_back(at(L * k / gaps, 0));
      break;
    }
    case PlanSymbol::FloorEdge: line(0, L, 0, Stroke::FloorEdge); break;
  }
  return out;
}

}  // namespace room
