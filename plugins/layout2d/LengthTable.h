#pragma once
// The small table of a dense plan's numbered labels: the numbers that stand
// on the plan for lengths or areas with no room beside their lines, each
// with its text ("12  0.35 m"), under the title "编号说明", in columns. It
// goes in a free place of the page off every room's floor, nearest the plan
// area's lower left corner. When no place holds all its rows it lists fewer
// and says in its last line how many are not shown (together with the
// labels that were neither drawn nor numbered); when not even that line
// finds a place, nothing is drawn and every row counts as unlisted. The
// cairo context, painter, space and floors are borrowed.

#include <string>
#include <vector>

#include <cairo.h>

#include "layout2d/LabelSpace.h"
#include "layout2d/PageFit.h"
#include "layout2d/PlanLabels.h"
#include "layout2d/PlanStyle.h"
#include "layout2d/RoomFloors.h"
#include "layout2d/TextPainter.h"

namespace layout2d {

class LengthTable {
 public:
  static constexpr const char* kTitle = "编号说明";

  struct Row {
    std::string number;
    std::string text;
  };
  struct Result {
    std::vector<PlacedLabel> placed;  // the title and the rows drawn, as TableRow labels
    int unlisted = 0;                 // rows not shown
  };

  LengthTable(cairo_t* cr, TextPainter& text, const PageFit& fit, const PlanStyle& style, LabelSpace& space,
              const RoomFloors& floors);

  // `notDrawn`: labels neither drawn nor numbered, counted in the last line.
  Result Draw(const std::vector<Row>& rows, int notDrawn, double font);

  // "另有 3 处尺寸未能标注（图面过密）"
  static std::string MoreText(int count);

 private:
  // The free place off the floors for a box of w x h nearest the plan
  // area's lower left corner: its top-left corner.
  bool Find(double w, double h, Vec2& topLeft) const;

  cairo_t* cr_;
  TextPainter& text_;
  const PageFit& fit_;
  const PlanStyle& style_;
  LabelSpace& space_;
  const RoomFloors& floors_;
};

}  // namespace layout2d
