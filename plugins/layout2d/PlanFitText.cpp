/*
 * Writes the image page's fit as text, getting the origin's pixel by mapping plan point (0, 0).
 */
#include "layout2d/PlanFitText.h"

#include "engine/NumberText.h"

namespace layout2d {

std::string PlanFitText(const PlanDrawing& plan) {
  const PageFit fit = plan.Fit();
  const Vec2 origin = fit.ToPage({0.0, 0.0});
  return engine::FormatDouble(origin.x) + " " + engine::FormatDouble(origin.y) + " " +
         engine::FormatDouble(fit.scale());
}

}  // namespace layout2d
