#pragma once
// The report's sunlight: the days and their rules, one row per window
// (facing, hours, first to last minute of sun and verdict for each day),
// one total row per room, then the sun-path chart and what the verdict means.

#include "documents/ReportPages.h"
#include "quantities/Report.h"

namespace documents {

// What a verdict means, in two sentences (the README says the same).
extern const char* const kVerdictExplained;

void DrawSunlight(ReportPages& pages, const quantities::Report& report);

}  // namespace documents
