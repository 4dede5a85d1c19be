#pragma once
// A segment as laid on the page: start A, unit direction u, the unit normal
// n pointing to the run's inside, the page length and the wall thickness in
// page units. At(s, d) is the point s along the segment and d across it
// (positive towards the inside).

#include "layout2d/PageFit.h"
#include "layout2d/PlanRun.h"
#include "layout2d/Vec2.h"

namespace layout2d {

struct SegmentFrame {
  SegmentFrame(const PlanRun& run, size_t index, const PageFit& fit, double wallThicknessMetres);

  Vec2 a;
  Vec2 b;
  Vec2 u;
  Vec2 n;
  double length = 0.0;
  double thickness = 0.0;

  Vec2 At(double s, double d) const { return a + u * s + n * d; }
  // Angle of u in radians, turned by half a turn when that keeps text upright.
  double ReadableAngle() const;
};

}  // namespace layout2d
