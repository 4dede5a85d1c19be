#include "layout2d/PlanStyle.h"

#include <algorithm>

namespace layout2d {

PlanStyle::PlanStyle(double w, double h) : PlanStyle(w, h, std::min(w, h) / 100.0, WideImage(w, h)) {}

PlanStyle::PlanStyle(double w, double h, double pageUnit, bool titleBeside) : width(w), height(h), unit(pageUnit) {
  const double u = unit;
  const double margin = 3.0 * u;
  const double labelRoom = 6.5 * u;  // dimension lines and their text

  northRadius = 4.0 * u;
  northCentre = {w - margin - 5.0 * u, margin + 6.0 * u};

  if (titleBeside) {
    const double titleWidth = std::min(34.0 * u, w * 0.3);
    const double titleHeight = std::max(std::min(36.0 * u, h - 2.0 * margin - 14.0 * u), 0.0);
    title = {w - margin - titleWidth, h - margin - titleHeight, titleWidth, titleHeight};
    const double right = title.x - 2.0 * u;  // beside the title block and the north arrow
    planArea = {margin + labelRoom, margin + labelRoom, std::max(right - 2.0 * labelRoom - margin, 1.0),
                std::max(h - 2.0 * (margin + labelRoom), 1.0)};
  } else {
    const double titleHeight = std::min(15.0 * u, h * 0.3);
    title = {margin, h - margin - titleHeight, std::max(w - 2.0 * margin, 0.0), titleHeight};
    const double top = margin + 12.0 * u;      // below the north arrow
    const double bottom = title.y - 2.0 * u;   // above the title block
    planArea = {margin + labelRoom, top + labelRoom, std::max(w - 2.0 * (margin + labelRoom), 1.0),
                std::max(bottom - top - 2.0 * labelRoom, 1.0)};
  }


  thinLine = std::max(0.22 * u, 0.5);
  hairLine = std::max(0.14 * u, 0.35);
  dimensionOffset = 1.6 * u;
  // Pango needs a positive size; tiny pages get clipped text, not a failure.
  titleFont = std::max(3.6 * u, 1.0);
  textFont = std::max(2.4 * u, 1.0);
  dimensionFont = std::max(2.0 * u, 1.0);
  areaFont = std::max(2.8 * u, 1.0);
}

}  // namespace layout2d
