/*
 * Converts one plan segment to page coordinates, taking direction and length from the measured
 * ends before moving both outward by the band shift, against the inside normal.
 */
#include "layout2d/SegmentFrame.h"

#include <cmath>
#include <numbers>

namespace layout2d {

SegmentFrame::SegmentFrame(const PlanRun& run, size_t index, const PageFit& fit, double wallThicknessMetres) {
  const PlanSegment& s = run.segments()[index];
  a = fit.ToPage(s.a);
  b = fit.ToPage(s.b);
  length = (b - a).Length();
  u = (b - a).Normalized();
  const Vec2 planInside = (s.b - s.a).Normalized().Perp() * static_cast<double>(run.InsideSide(index));
  n = PageFit::DirToPage(planInside);
  thickness = wallThicknessMetres * fit.scale();
  const double shift = BandShift(run, wallThicknessMetres) * fit.scale();
  a = a - n * shift;
  b = b - n * shift;
}

double SegmentFrame::ReadableAngle() const {
  double angle = std::atan2(u.y, u.x);
  // The two steps bring the angle into -90 (excluded) to 90 degrees: 180 becomes 0, and -90
  // becomes 90.
  if (angle > std::numbers::pi / 2 + 1e-9) angle -= std::numbers::pi;
  if (angle <= -std::numbers::pi / 2 + 1e-9) angle += std::numbers::pi;
  return angle;
}

}  // namespace layout2d
