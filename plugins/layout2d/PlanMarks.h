#pragma once
// The north arrow and the scale bar (which the title block places). The
// cairo context and painter are borrowed.
//
// North arrow: "init" receives the negated north angle, the angle from north
// to the plan's up direction (world +z). The arrow starts pointing up the
// page and turns counter-clockwise on the page by that angle: angle 90
// points it to the left, angle -90 to the right. (The north angle itself is
// measured clockwise from world +z, and plan x is drawn to the right and
// world z up the page, so the arrow lies where north lies in the plan.)

#include <cairo.h>

#include "layout2d/PageFit.h"
#include "layout2d/PlanStyle.h"
#include "layout2d/TextPainter.h"

namespace layout2d {

class PlanMarks {
 public:
  PlanMarks(cairo_t* cr, TextPainter& text, const PlanStyle& style) : cr_(cr), text_(text), style_(style) {}

  // Unit page vector (y down) of the arrow for an "init" angle in degrees.
  static Vec2 NorthDirection(double angleDegrees);
  // The longest of 1, 2 or 5 times a power of ten metres not above `metres`;
  // 0 for a length that is not positive and finite.
  static double NiceLength(double metres);

  void NorthArrow(double angleDegrees);
  // A bar of a round length (NiceLength) no longer than `room` page units,
  // its baseline starting at `origin`, "0" and the length above its ends.
  // Nothing when the fit has no usable scale.
  void ScaleBar(const PageFit& fit, Vec2 origin, double room);

 private:
  cairo_t* cr_;
  TextPainter& text_;
  const PlanStyle& style_;
};

}  // namespace layout2d
