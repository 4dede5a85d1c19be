/*
 * Puts the report's floor plan on a page of its own. DrawPlan feeds the runs to the renderer as
 * plan points, lets A4PageFor pick orientation and scale, then opens a bare page of that size and
 * paints on it. The points have to be in before the page is chosen, since the fit is tested
 * against the plan's wall bounds.
 */
#include "documents/PlanPage.h"

#include <algorithm>
#include <cmath>

#include "layout2d/PaperPage.h"


namespace documents {

// A run of n segments gives n + 1 points, an empty run none. Segments A from p0 to p1 and B from
// p1 to p2 come out as B p2, A p1, A p0, so each point but the last names the segment that leaves
// it.
std::vector<layout2d::PlanPoint> PlanPointsOf(const quantities::Report& report) {
  std::vector<layout2d::PlanPoint> points;
  for (const quantities::RoomQuantities& room : report.rooms) {
    std::vector<layout2d::PlanPoint> run;
    for (size_t i = 0; i < room.segments.size(); ++i) {
      const quantities::RunSegment& s = room.segments[i];
      if (i == 0) run.push_back({s.tool, s.a.x, s.a.z, room.groupID});
      run.push_back({s.tool, s.b.x, s.b.z, room.groupID});
    }
    points.insert(points.end(), run.rbegin(), run.rend());
  }
  return points;
}

layout2d::PlanPage A4PageFor(const layout2d::PlanDrawing& plan) {
  const layout2d::PlanPage paper = plan.Paper();  // A4 or A3, at the first scale that fits either
  if (paper.paper.rfind(layout2d::PaperPage::kA4.name, 0) == 0) return paper;
  const bool wide = paper.width > paper.height;
  // Both orientations are tried before the scale grows. At 1:10,000,000 the page is returned even
  // if it does not hold the plan, so the loop ends.
  for (int scale = std::max(paper.scale, 20);;) {
    for (bool landscape : {wide, !wide}) {
      layout2d::PlanPage page = layout2d::PaperPage::Make(layout2d::PaperPage::kA4, landscape, scale);
      if (layout2d::PaperPage::Holds(page, plan.WallBounds()) || scale >= 10'000'000) return page;
    }
    // 20, 50, 100, 200, 500, 1000, 2000, 5000, ...
    const int power = static_cast<int>(std::pow(10, std::floor(std::log10(scale))));
    // 200 has power 100 and step 2, giving 500; 500 has step 5, giving 1000.
    const int step = scale / power;
    scale = step == 1 ? 2 * power : step == 2 ? 5 * power : 10 * power;
  }
}

void DrawPlan(ReportPages& pages, const quantities::Report& report) {
  layout2d::PlanDrawing plan;
  plan.Init(layout2d::PlanDrawing::kDefaultWidth, layout2d::PlanDrawing::kDefaultHeight, -report.header.angle);
  plan.Set(report.header.name, report.header.address, report.header.dateTime);
  for (const layout2d::PlanPoint& p : PlanPointsOf(report))
    plan.AddPoint(p.name, static_cast<float>(p.x), static_cast<float>(p.y), p.groupID);
  // Rooms by the names the tables use; one room is named in the title block.
  if (report.ClosedRooms() > 1)
    for (const quantities::RoomQuantities& r : report.rooms)
      if (r.closed) plan.SetRunName(r.groupID, report.RunName(r.number));
  const layout2d::PlanPage page = A4PageFor(plan);
  // The plan's page has its own title block: no header or footer.
  pages.BeginBare(page.width, page.height);
  plan.Paint(pages.cairo(), page);
}

}  // namespace documents
