#pragma once
// Dimension labels and room areas. Every segment longer than half a
// centimetre gets a dimension line on the outside of its run (away from the
// room) with its length in metres, two decimals ("4.00 m"); every closed run
// gets its area in square metres ("12.00 m²") inside it. Numbers always use
// '.' whatever the locale. Labels shrink with the plan's scale down to a
// readable minimum, so dense plans overlap less. The cairo context and
// painter are borrowed.

#include <string>

#include <cairo.h>

#include "layout2d/PageFit.h"
#include "layout2d/PlanRun.h"
#include "layout2d/PlanStyle.h"
#include "layout2d/TextPainter.h"

namespace layout2d {

class PlanLabels {
 public:
  static constexpr double kMinLabelledLength = 0.005;  // metres

  PlanLabels(cairo_t* cr, TextPainter& text, const PageFit& fit, const PlanStyle& style);

  void Dimensions(const PlanRun& run);
  void Area(const PlanRun& run);

  // "4.00 m"
  static std::string LengthText(double metres);
  // "12.00 m²"
  static std::string AreaText(double squareMetres);

 private:
  cairo_t* cr_;
  TextPainter& text_;
  const PageFit& fit_;
  const PlanStyle& style_;
  double dimensionFont_;
  double dimensionOffset_;
  double areaFont_;
};

}  // namespace layout2d
