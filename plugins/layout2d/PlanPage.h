#pragma once
// The page a plan is drawn on: its size in page units (pixels for an image,
// points for paper), the unit its sizes follow (PlanStyle), the least text
// size that reads where the page is shown, and, on paper, the paper's name
// and the plan's scale.

#include <algorithm>
#include <string>

namespace layout2d {

struct PlanPage {
  double width = 0.0;
  double height = 0.0;
  double unit = 0.0;
  // The plan at 1:scale, page units being points; 0: fitted to the page.
  int scale = 0;
  std::string paper;  // "A4 portrait"; empty for an image
  // Page units: no text is drawn smaller (an image shown small on a phone's
  // screen needs more than its share of the page); 0: the unit's sizes.
  double minText = 0.0;

  // An image of width x height pixels, the plan fitted into it.
  static PlanPage Image(int width, int height, double minText = 0.0) {
    return {double(width), double(height), std::min(width, height) / 100.0, 0, "", minText};
  }
};

}  // namespace layout2d
