#pragma once
// Dimension labels and room areas, placed so that no label overlaps another
// label, a wall, a dimension line or a mark of the page (LabelSpace), and no
// leader crosses a text.
//
// Every segment longer than half a centimetre gets a dimension line with its
// length in metres, two decimals ("4.00 m"): on the outside of its run (away
// from the room), or inside the room where the outside is a neighbouring
// room's floor (rooms a wall apart). The label goes beside the line when it
// fits there; else it moves away from the room row by row (and along, for
// neighbours) to the first free place, with a thin leader from the dimension
// line that crosses no text. Every closed run gets its area in square metres
// ("12.00 m²") at its visual centre, shrunk down to a readable minimum when
// the room is too small for it, or outside with a leader. Numbers always use
// '.' whatever the locale. Labels shrink with the plan's scale down to a
// readable minimum.
//
// Where the page is too dense, a label with no free place is drawn smaller;
// failing that it becomes a number beside its line (or room), and Table()
// lists the numbers with their texts on the page (LengthTable). Once
// kCrowded labels needed that, later ones are not searched for (that would
// cost far more than drawing the plan): the table counts them in its last
// line, and Paint logs them. The cairo context, painter and space are
// borrowed.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <cairo.h>

#include "layout2d/LabelSpace.h"
#include "layout2d/PageFit.h"
#include "layout2d/PlanRun.h"
#include "layout2d/PlanStyle.h"
#include "layout2d/RoomFloors.h"
#include "layout2d/TextPainter.h"

namespace layout2d {

struct SegmentFrame;

struct PlacedLabel {
  enum class Kind {
    Length,    // a segment's length
    Area,      // a room's area, after its name
    Number,    // stands for a length or area listed in the table
    TableRow,  // "12  0.35 m", or the table's title or its last line
  };
  std::string text;
  Quad box;             // page units
  bool leader = false;  // moved away from its line or room, with a leader
  Quad leaderLine{};    // the leader's band, when there is one
  Kind kind = Kind::Length;
  Vec2 anchor;          // Length and Number: the middle of the dimension line; Area: the room's centre
  int group = -1;       // the group number of the run it belongs to (-1: the table's)
};

class PlanLabels {
 public:
  static constexpr double kMinLabelledLength = 0.005;  // metres
  // Once this many labels found no place at full size, later ones that do
  // not fit beside their line go to the table's count without a search.
  static constexpr int kCrowded = 200;

  PlanLabels(cairo_t* cr, TextPainter& text, const PageFit& fit, const PlanStyle& style, LabelSpace& space);

  // Marks every run's wall bands, then their dimension lines, as taken, and
  // chooses each dimension line's side; call once, before placing labels.
  void TakeWallsAndLines(const std::vector<PlanRun>& runs);
  // The room's area, after its name when it has one.
  void Area(const PlanRun& run, const std::string& name = "");
  void Dimensions(const PlanRun& run);
  // Lists the numbered labels on the page, where it finds room.
  void Table();

  // Every label drawn so far, in drawing order.
  const std::vector<PlacedLabel>& placed() const { return placed_; }
  // Labels neither drawn nor listed (a plan far too dense for its page).
  int leftOut() const { return leftOut_; }
  // Labels drawn smaller than their kind's size, or numbered.
  int crowded() const { return crowded_; }

  // "4.00 m"
  static std::string LengthText(double metres);
  // "12.00 m²"
  static std::string AreaText(double squareMetres);

 private:
  struct Dimension {
    Vec2 from, to;  // the dimension line, page units
    double offset;  // of the line from the band's centre, towards `side`
    double side;    // -1: outside the run (along -n), +1: inside
  };
  // How a label is placed: its box (half sizes hw x hh, written along
  // `along`) at `from`, or, moved, `step` further out per row along
  // `outward`, slid by `slide` to either side, with a leader from `anchor`.
  // Further away than `rows` and `sides` its leader would lead the eye
  // across the plan, and the label is shrunk or numbered instead.
  struct Placing {
    Vec2 anchor, from, outward, slide, along;
    double step = 0, hw = 0, hh = 0;
    int rows = 6, sides = 4;  // how far it may move: rows outward, its widths to either side
    bool crossWalls = false;  // the leader may cross walls
  };
  struct Numbered {
    int number;
    std::string text;
  };
  // The free place nearest `from` whose leader crosses nothing it may not.
  std::optional<Vec2> Away(const Placing& p) const;
  Quad LeaderTo(Vec2 anchor, const Quad& box) const;
  void Place(const std::string& label, const Placing& p, Vec2 at, bool leader, double angle, PlacedLabel::Kind kind);
  // A number near `p.anchor` standing for `label`, listed by Table(); far:
  // searched further, its leader crossing walls. False when the number finds
  // no place.
  bool Number(const std::string& label, Placing p, bool far);
  // The last resort of a number: on its own dimension line (crossing lines,
  // never a text or a wall), at the line's middle or slid along it.
  bool NumberOnLine(const std::string& label, Placing p);
  bool Labelled(const PlanRun& run, size_t i) const;
  Dimension DimensionOf(const SegmentFrame& f, double side) const;
  void Stroke(Vec2 p, Vec2 q, double width, Rgb colour);

  cairo_t* cr_;
  TextPainter& text_;
  const PageFit& fit_;
  const PlanStyle& style_;
  LabelSpace& space_;
  double dimensionFont_;
  double minDimensionFont_;
  double dimensionOffset_;
  double areaFont_;
  double minAreaFont_;
  double numberFont_;
  std::vector<PlacedLabel> placed_;
  std::vector<Numbered> numbered_;
  int leftOut_ = 0;
  int crowded_ = 0;
  int group_ = -1;  // of the run being labelled
  std::optional<RoomFloors> floors_;  // of the runs given to TakeWallsAndLines
  std::unordered_map<const PlanRun*, std::vector<signed char>> sides_;  // per segment: -1 outside, +1 inside
  std::unordered_map<std::string, Vec2> dimensionSizes_;  // measured length texts, in the dimension font
};

}  // namespace layout2d
