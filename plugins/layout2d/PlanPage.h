#pragma once
// The page a plan is drawn on: its size in page units (pixels for an image,
// points for paper), the unit its sizes follow (PlanStyle), and, on paper,
// the paper's name and the plan's scale.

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

  // An image of width x height pixels, the plan fitted into it.
  static PlanPage Image(int width, int height) {
    return {double(width), double(height), std::min(width, height) / 100.0, 0, ""};
  }
};

}  // namespace layout2d
