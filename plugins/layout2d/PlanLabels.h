#pragma once
// Dimension labels and room areas, placed so that no label overlaps another
// label, a wall, a dimension line or a mark of the page (LabelSpace).
//
// Every segment longer than half a centimetre gets a dimension line on the
// outside of its run (away from the room) with its length in metres, two
// decimals ("4.00 m"), written beside the line when it fits there. A label
// that does not fit beside its segment, or whose place is taken, moves
// outward row by row (and along, for neighbours) to the first free place,
// with a thin leader from the dimension line to it. Every closed run gets
// its area in square metres ("12.00 m²") at its visual centre, shrunk down
// to a readable minimum when the room is too small for it. Numbers always
// use '.' whatever the locale. Labels shrink with the plan's scale down to a
// readable minimum. A label with no free place near its segment or room
// (a plan too dense for its page) is left out rather than drawn over
// another. The cairo context, painter and space are borrowed.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <cairo.h>

#include "layout2d/LabelSpace.h"
#include "layout2d/PageFit.h"
#include "layout2d/PlanRun.h"
#include "layout2d/PlanStyle.h"
#include "layout2d/TextPainter.h"

namespace layout2d {

struct SegmentFrame;

struct PlacedLabel {
  std::string text;
  Quad box;            // page units
  bool leader = false; // moved away from its dimension line, with a leader
};

class PlanLabels {
 public:
  static constexpr double kMinLabelledLength = 0.005;  // metres
  // Once this many dimension labels found no free place, later ones that do
  // not fit beside their line are left out without a search.
  static constexpr int kCrowded = 200;

  PlanLabels(cairo_t* cr, TextPainter& text, const PageFit& fit, const PlanStyle& style, LabelSpace& space);

  // Marks the run's wall bands and dimension lines as taken; call for every
  // run before placing any label.
  void TakeWallsAndLines(const PlanRun& run);
  // The room's area, after its name when it has one.
  void Area(const PlanRun& run, const std::string& name = "");
  void Dimensions(const PlanRun& run);

  // Every label drawn so far, in drawing order.
  const std::vector<PlacedLabel>& placed() const { return placed_; }
  // Labels left out: no free place near their segment or room (dense plans).
  int leftOut() const { return leftOut_; }

  // "4.00 m"
  static std::string LengthText(double metres);
  // "12.00 m²"
  static std::string AreaText(double squareMetres);

 private:
  struct Dimension {
    Vec2 from, to;  // the dimension line, page units
    double offset;  // of the line from the band's centre, outwards
  };
  // How a label is placed: its box (half sizes hw x hh, written along
  // `along`) at `from`, or, moved, `step` further out per row along
  // `outward`, slid by `slide` to either side, with a leader from `anchor`.
  struct Placing {
    Vec2 anchor, from, outward, slide, along;
    double step = 0, hw = 0, hh = 0;
    bool crossWalls = false;  // the leader may cross walls
    bool crossTexts = false;  // the leader may cross anything
  };
  // The free place nearest `from` whose leader crosses nothing it may not.
  std::optional<Vec2> Away(const Placing& p) const;
  Quad LeaderTo(Vec2 anchor, const Quad& box) const;
  void Place(const std::string& label, const Placing& p, Vec2 at, bool leader, double angle);
  bool Labelled(const PlanRun& run, size_t i) const;
  Dimension DimensionOf(const SegmentFrame& f) const;
  void Stroke(Vec2 p, Vec2 q, double width, Rgb colour);

  cairo_t* cr_;
  TextPainter& text_;
  const PageFit& fit_;
  const PlanStyle& style_;
  LabelSpace& space_;
  double dimensionFont_;
  double dimensionOffset_;
  double areaFont_;
  double minAreaFont_;
  std::vector<PlacedLabel> placed_;
  int leftOut_ = 0;
  std::unordered_map<std::string, Vec2> dimensionSizes_;  // measured length texts, in the dimension font
};

}  // namespace layout2d
