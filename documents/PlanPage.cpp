#include "documents/PlanPage.h"

#include <algorithm>

#include "layout2d/PlanDrawing.h"

namespace documents {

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

void DrawPlan(ReportPages& pages, const quantities::Report& report) {
  pages.Begin("户型平面图");
  layout2d::PlanDrawing plan;
  plan.Init(static_cast<int>(ReportPages::kWidth), static_cast<int>(ReportPages::kHeight), -report.header.angle);
  plan.Set(report.header.name, report.header.address, report.header.dateTime);
  for (const layout2d::PlanPoint& p : PlanPointsOf(report))
    plan.AddPoint(p.name, static_cast<float>(p.x), static_cast<float>(p.y), p.groupID);
  cairo_t* cr = pages.cairo();
  cairo_save(cr);
  cairo_rectangle(cr, 0, pages.top(), ReportPages::kWidth, pages.bottom() - pages.top());
  cairo_clip(cr);
  cairo_translate(cr, 0, pages.top());
  cairo_scale(cr, 1.0, (pages.bottom() - pages.top()) / ReportPages::kHeight);
  plan.Paint(cr);
  cairo_restore(cr);
}

}  // namespace documents
