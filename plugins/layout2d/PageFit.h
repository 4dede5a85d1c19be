#pragma once
// Maps plan metres onto the page: plan x to the right, plan y (world z)
// upward, the plan's bounding box scaled uniformly to fit the target
// rectangle and centred in it. Spans shorter than kMinSpan count as
// kMinSpan, so a single point or a straight run still gets a finite scale.
// With no bounds the plan's origin lands in the target's centre. AtScale
// keeps a given scale instead (paper at 1:50), centred the same way.

#include "layout2d/PageRect.h"
#include "layout2d/PlanBounds.h"
#include "layout2d/Vec2.h"

namespace layout2d {

class PageFit {
 public:
  static constexpr double kMinSpan = 1.0;  // metres

  PageFit() = default;
  PageFit(const PlanBounds& bounds, const PageRect& target);
  // The bounds' centre on the target's centre at a given scale (page units per metre).
  static PageFit AtScale(const PlanBounds& bounds, const PageRect& target, double scale);

  // Page units per metre.
  double scale() const { return scale_; }
  Vec2 ToPage(Vec2 plan) const { return {pageCentre_.x + (plan.x - planCentre_.x) * scale_,
                                         pageCentre_.y - (plan.y - planCentre_.y) * scale_}; }
  // The plan point at a page point; the plan's centre when the scale is 0.
  Vec2 ToPlan(Vec2 page) const {
    if (scale_ <= 0.0) return planCentre_;
    return {planCentre_.x + (page.x - pageCentre_.x) / scale_, planCentre_.y - (page.y - pageCentre_.y) / scale_};
  }
  // A plan direction as a page direction (same length, y flipped).
  static Vec2 DirToPage(Vec2 planDir) { return {planDir.x, -planDir.y}; }

 private:
  double scale_ = 1.0;
  Vec2 planCentre_;
  Vec2 pageCentre_;
};

}  // namespace layout2d
