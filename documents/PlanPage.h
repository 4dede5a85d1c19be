#pragma once
// Page 1 of the report: the floor plan as the 2D plan renderer draws it,
// with its north arrow, scale bar and title block, on the A4 page.

#include <vector>

#include "documents/ReportPages.h"
#include "layout2d/PlanPoint.h"
#include "quantities/Report.h"

namespace documents {

// The plan points of the report's runs, as the layout screen hands them to
// the renderer (each run from its last end back to its first start).
std::vector<layout2d::PlanPoint> PlanPointsOf(const quantities::Report& report);

void DrawPlan(ReportPages& pages, const quantities::Report& report);

}  // namespace documents
