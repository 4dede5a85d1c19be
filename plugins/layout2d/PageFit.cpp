#include "layout2d/PageFit.h"

#include <algorithm>

namespace layout2d {

// The tighter side decides: a 10 x 5 m plan in a 400 x 400 target gets min(40, 80) = 40 units per
// metre. A target of negative size gives scale 0, not a mirrored plan.
PageFit::PageFit(const PlanBounds& bounds, const PageRect& target) {
  pageCentre_ = {target.x + target.w / 2.0, target.y + target.h / 2.0};
  if (bounds.empty) return;
  planCentre_ = {(bounds.minX + bounds.maxX) / 2.0, (bounds.minY + bounds.maxY) / 2.0};
  const double spanX = std::max(bounds.maxX - bounds.minX, kMinSpan);
  const double spanY = std::max(bounds.maxY - bounds.minY, kMinSpan);
  scale_ = std::max(std::min(target.w / spanX, target.h / spanY), 0.0);
}

PageFit PageFit::AtScale(const PlanBounds& bounds, const PageRect& target, double scale) {
  PageFit fit(bounds, target);
  fit.scale_ = scale;
  return fit;
}

}  // namespace layout2d
