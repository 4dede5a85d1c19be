#pragma once
// The report's quantities: a table of every run (closed runs with their
// area, perimeter, wall surface and volume; open runs with their length),
// a total row, then the list of openings with their sizes.

#include "documents/ReportPages.h"
#include "quantities/Report.h"

namespace documents {

void DrawQuantities(ReportPages& pages, const quantities::Report& report);

}  // namespace documents
