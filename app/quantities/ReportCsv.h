#pragma once
// A report as CSV, one row per run, for spreadsheets. Columns (metres,
// square metres, cubic metres, hours; full precision; empty where a column
// does not apply to an open run):
//   room,closed,area,perimeter,wallSurface,volume,length,wallLength,
//   glassWallLength,railingLength,doors,doorOpenings,windows,frenchWindows,
//   openingArea,dahanHours,dahanVerdict,dongzhiHours,dongzhiVerdict,note
// The sunlight columns are the room's total (any window sunny).

#include <string>

#include "quantities/Report.h"

namespace quantities {

class ReportCsv {
 public:
  static constexpr const char* kHeader =
      "room,closed,area,perimeter,wallSurface,volume,length,wallLength,glassWallLength,railingLength,"
      "doors,doorOpenings,windows,frenchWindows,openingArea,dahanHours,dahanVerdict,dongzhiHours,dongzhiVerdict,note";
  static std::string Write(const Report& report);
};

}  // namespace quantities
