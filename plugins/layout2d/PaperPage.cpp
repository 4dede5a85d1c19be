/*
 * Finds a page by trial: For goes through papers, scales and orientations in order of preference
 * and returns the first one that Holds accepts.
 */
#include "layout2d/PaperPage.h"

#include <vector>

#include "layout2d/PlanStyle.h"

namespace layout2d {

namespace {

// The architectural scales first; beyond them 500, 1000, 2000, 5000, ...
// up to ten million for site-sized plans.
std::vector<std::vector<int>> ScaleTiers() {
  std::vector<int> large;
  // The largest product formed is 200,000,000 and power stops at 100,000,000, so both stay within
  // int.
  for (int power = 100; power <= 10'000'000; power *= 10)
    for (int step : {5, 10, 20})
      if (power * step <= 10'000'000) large.push_back(power * step);
  return {{20, 50, 100, 200}, large};
}

}  // namespace

PlanPage PaperPage::Make(const Paper& paper, bool landscape, int scale) {
  const double shortPt = paper.shortMm / 25.4 * 72.0;
  const double longPt = paper.longMm / 25.4 * 72.0;
  return {landscape ? longPt : shortPt, landscape ? shortPt : longPt, kUnit, scale,
          std::string(paper.name) + (landscape ? " landscape" : " portrait"), 0.0};
}

bool PaperPage::Holds(const PlanPage& page, const PlanBounds& bounds) {
  if (bounds.empty) return true;
  const PageRect area = PlanStyle(page.width, page.height, page.unit).planArea;
  // At 1:50 a metre takes 2834.6 / 50 = 56.7 points. The scale must not be 0 here.
  const double pointsPerMetre = kPointsPerMetre / page.scale;
  return (bounds.maxX - bounds.minX) * pointsPerMetre <= area.w && (bounds.maxY - bounds.minY) * pointsPerMetre <= area.h;
}

PlanPage PaperPage::For(const PlanBounds& bounds) {
  if (bounds.empty) return Make(kA4, false, 50);
  // A plan wider than tall tries landscape first.
  const bool wide = bounds.maxX - bounds.minX > bounds.maxY - bounds.minY;
  // Tiers are the outermost loop, so A3 at 1:200 is tried before A4 at 1:500.
  for (const std::vector<int>& tier : ScaleTiers())
    for (const Paper& paper : {kA4, kA3})
      for (int scale : tier)
        for (bool landscape : {wide, !wide}) {
          const PlanPage page = Make(paper, landscape, scale);
          if (Holds(page, bounds)) return page;
        }
  // Scale 0 makes PlanDrawing::FitOn fit the plan to the area instead of keeping a fixed scale.
  return Make(kA3, wide, 0);
}

}  // namespace layout2d
