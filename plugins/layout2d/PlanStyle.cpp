#include "layout2d/PlanStyle.h"

#include <algorithm>

namespace layout2d {

PlanStyle::PlanStyle(double w, double h) : PlanStyle(w, h, std::min(w, h) / 100.0, WideImage(w, h)) {}

PlanStyle::PlanStyle(double w, double h, double pageUnit, bool titleBeside, double leastText)
    : width(w), height(h), unit(pageUnit), minText(std::max(leastText, 0.0)) {
  const double u = unit;
  const double margin = 3.0 * u;

  thinLine = std::max(0.22 * u, 0.5);
  hairLine = std::max(0.14 * u, 0.35);
  dimensionOffset = 1.6 * u;
  // Pango needs a positive size; tiny pages get clipped text, not a failure.
  const double least = std::max(minText, 1.0);
  titleFont = std::max(3.6 * u, least);
  textFont = std::max(2.4 * u, least);
  dimensionFont = std::max(2.0 * u, least);
  areaFont = std::max(2.8 * u, least);

  // Dimension lines and their text, which grows with a text floor.
  const double labelRoom = 6.5 * u + 2.5 * (dimensionFont - std::max(2.0 * u, 1.0));

  northRadius = 4.0 * u;
  northCentre = {w - margin - 5.0 * u, margin + 6.0 * u};

  if (titleBeside) {
    // Wide enough for the time in a floored text font.
    const double titleWidth = std::min(std::max(34.0 * u, 11.0 * textFont + 3.2 * u), w * 0.3);
    const double titleHeight = std::max(std::min(36.0 * u, h - 2.0 * margin - 14.0 * u), 0.0);
    title = {w - margin - titleWidth, h - margin - titleHeight, titleWidth, titleHeight};
    const double right = title.x - 2.0 * u;  // beside the title block and the north arrow
    planArea = {margin + labelRoom, margin + labelRoom, std::max(right - 2.0 * labelRoom - margin, 1.0),
                std::max(h - 2.0 * (margin + labelRoom), 1.0)};
  } else {
    // Tall enough for the name over the address in floored fonts.
    const double titleHeight = std::min(std::max(15.0 * u, 1.6 * (titleFont + textFont) + 3.2 * u), h * 0.3);
    title = {margin, h - margin - titleHeight, std::max(w - 2.0 * margin, 0.0), titleHeight};
    const double top = margin + 12.0 * u;      // below the north arrow
    const double bottom = title.y - 2.0 * u;   // above the title block
    planArea = {margin + labelRoom, top + labelRoom, std::max(w - 2.0 * (margin + labelRoom), 1.0),
                std::max(bottom - top - 2.0 * labelRoom, 1.0)};
  }
}

}  // namespace layout2d
