#pragma once
// Where things go on a page of width x height units and how they look. All
// sizes follow `unit`: on an image a hundredth of its shorter side, so a
// plan reads the same on a phone screen and on a large print; on paper a
// fixed size (PaperPage), so text has the same size on A4 and A3.
//
// Page, top to bottom: the north arrow in the top-right corner, the plan
// (with room around it for dimension labels), the title block (with the
// scale bar in its middle cell). A wide image (wider than kWide times its
// height) puts the title block, its cells stacked, in the bottom-right
// corner under the north arrow instead, and gives the plan the page's whole
// height beside them.

#include "layout2d/PageRect.h"
#include "layout2d/Vec2.h"

namespace layout2d {

struct Rgb {
  double r, g, b;
};

struct PlanStyle {
  PlanStyle(double width, double height);
  // `titleBeside`: the wide image's arrangement (see above). minText: no
  // text smaller, in page units (PlanPage::minText).
  PlanStyle(double width, double height, double unit, bool titleBeside = false, double minText = 0.0);

  static constexpr double kWide = 1.25;
  // Whether an image of this size is wide (paper keeps its title block below).
  static bool WideImage(double width, double height) { return width > kWide * height; }

  double width;
  double height;
  double unit;
  double minText;

  PageRect title;      // title block frame
  PageRect planArea;   // the walls' bounding box is fitted in here
  Vec2 northCentre;    // north arrow
  double northRadius;

  // Plan metres.
  static constexpr double kWallThickness = 0.2;

  // Page units.
  double thinLine;
  double hairLine;
  double dimensionOffset;  // from a wall's face to its dimension line, at most
  double titleFont;
  double textFont;
  double dimensionFont;    // at most; PlanLabels shrinks it for dense plans
  double areaFont;         // likewise

  static constexpr Rgb kInk{0.13, 0.13, 0.13};
  static constexpr Rgb kWall{0.22, 0.22, 0.22};
  static constexpr Rgb kFloor{0.96, 0.94, 0.89};
  static constexpr Rgb kGlass{0.70, 0.85, 0.95};
  static constexpr Rgb kGlassEdge{0.25, 0.45, 0.65};
  static constexpr Rgb kDimension{0.45, 0.45, 0.45};
  static constexpr Rgb kPaper{1.0, 1.0, 1.0};
};

}  // namespace layout2d
