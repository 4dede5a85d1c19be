#pragma once
// The sunlight of a report as a table: one row per window and day, then one
// total per room and day (window and tool empty). CSV for programs, with the
// header `room,window,tool,facing,day,date,hours,first,last,verdict`; text
// for people. `first` and `last` are HH:MM in local apparent solar time,
// empty without sun; `verdict` is pass, fail, or empty for a chosen date.

#include <string>

#include "quantities/Report.h"

namespace quantities {

class SunlightTable {
 public:
  static constexpr const char* kCsvHeader = "room,window,tool,facing,day,date,hours,first,last,verdict";

  static std::string Csv(const Report& report);
  static std::string Text(const Report& report);

  static std::string DateText(std::chrono::year_month_day date);
  static const char* Verdict(const DaySun& day);  // "pass", "fail" or ""
};

}  // namespace quantities
