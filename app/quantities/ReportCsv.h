#pragma once
// A report as CSV, one row per run, for spreadsheets. Columns (metres to
// the millimetre, square metres and hours to 0.01, cubic metres to 0.001;
// empty where a column does not apply to an open run):
//   room,closed,area,perimeter,wallSurface,volume,length,wallLength,
//   glassWallLength,railingLength,doors,doorOpenings,windows,frenchWindows,
//   openingArea,dahanHours,dahanVerdict,dongzhiHours,dongzhiVerdict,note,name
// `room` is the run's number, `name` the name every output gives it.
// The sunlight columns are the room's total (any window sunny).

#include <string>

#include "quantities/Report.h"

namespace quantities {

class ReportCsv {
 public:
  static constexpr const char* kHeader =
      "room,closed,area,perimeter,wallSurface,volume,length,wallLength,glassWallLength,railingLength,"
      "doors,doorOpenings,windows,frenchWindows,openingArea,dahanHours,dahanVerdict,dongzhiHours,dongzhiVerdict,note,"
      "name";
  static std::string Write(const Report& report);
};

}  // namespace quantities
