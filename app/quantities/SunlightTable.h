#pragma once
// The sunlight of a report as a table: one row per window and day, then one
// total per room and day (window and tool empty). CSV for programs, with the
// header `room,window,tool,facing,day,date,hours,first,last,verdict,spans,name`;
// text for people. `first` and `last` are HH:MM in local apparent solar
// time, empty without sun; `verdict` is pass, fail, or empty for a chosen
// date; `spans` lists every spell of sun, "08:00-11:07 11:40-16:00" (first
// and last alone hide a shaded spell between them); `name` is the room's
// name in every output. `window` is the opening's number in the room's
// openings list.

#include <string>

#include "quantities/Report.h"

namespace quantities {

class SunlightTable {
 public:
  static constexpr const char* kCsvHeader = "room,window,tool,facing,day,date,hours,first,last,verdict,spans,name";

  static std::string Csv(const Report& report);
  static std::string Text(const Report& report);

  static std::string DateText(std::chrono::year_month_day date);
  static const char* Verdict(const DaySun& day);  // "pass", "fail" or ""
  // Every spell of sun as "08:00<dash>11:07<separator>11:40<dash>16:00";
  // empty without sun.
  static std::string Spans(const DaySun& day, const char* dash, const char* separator);
};

}  // namespace quantities
