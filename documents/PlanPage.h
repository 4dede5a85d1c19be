#pragma once
// Page 1 of the report: the floor plan as the 2D plan renderer draws it on
// paper, with its north arrow, scale and title block, on A4 (portrait or
// landscape) at the largest standard scale that holds it.

#include <vector>

#include "documents/ReportPages.h"
#include "layout2d/PlanDrawing.h"
#include "layout2d/PlanPoint.h"
#include "quantities/Report.h"

namespace documents {

// The plan points of the report's runs, as the layout screen hands them to
// the renderer (each run from its last end back to its first start).
std::vector<layout2d::PlanPoint> PlanPointsOf(const quantities::Report& report);

// A4 at the largest standard scale (1:20, 1:50, 1:100, 1:200, then 1:500,
// 1:1000, 1:2000, ...) that holds the plan, landscape first for a wide one.
layout2d::PlanPage A4PageFor(const layout2d::PlanDrawing& plan);

void DrawPlan(ReportPages& pages, const quantities::Report& report);

}  // namespace documents
