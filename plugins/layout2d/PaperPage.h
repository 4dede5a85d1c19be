#pragma once
// Paper for vector output (PDF, SVG): A4 at the largest standard scale
// (1:20, 1:50, 1:100 or 1:200) that holds the plan with room for its
// dimension labels and the title block, portrait or landscape (the plan's
// own orientation first); else A3 the same way. Plans too large for A3 at
// 1:200 go on the same papers at 1:500, 1:1000, 1:2000 and on in those
// steps. Page units are points (1/72 inch), so the file prints at its
// scale on real paper.
//
//   layout2d::PlanPage page = layout2d::PaperPage::For(bounds);  // bounds in metres, walls included
//   // page.width x page.height points, page.scale, page.paper ("A4 landscape")

#include "layout2d/PlanBounds.h"
#include "layout2d/PlanPage.h"

namespace layout2d {

class PaperPage {
 public:
  static constexpr double kPointsPerMetre = 72.0 / 0.0254;
  static constexpr double kUnit = 72.0 / 25.4 * 1.5;  // 1.5 mm: text and lines alike on every paper

  struct Paper {
    const char* name;
    double shortMm, longMm;
  };
  static constexpr Paper kA4{"A4", 210.0, 297.0};
  static constexpr Paper kA3{"A3", 297.0, 420.0};

  // The page for a plan spanning `bounds` (metres). An empty plan gets A4
  // portrait at 1:50; a plan too large for A3 at 1:10000000 is fitted to A3.
  static PlanPage For(const PlanBounds& bounds);
  static PlanPage Make(const Paper& paper, bool landscape, int scale);
  // Whether the bounds at the page's scale fit its plan area.
  static bool Holds(const PlanPage& page, const PlanBounds& bounds);
};

}  // namespace layout2d
