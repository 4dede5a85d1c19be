#pragma once
// A report as JSON (schema "halvorn-report/1", documented in docs/report.md):
// numbers at full precision in metres, square metres, cubic metres, degrees
// and hours; times as HH:MM in local apparent solar time.

#include <string>

#include "quantities/Report.h"

namespace quantities {

class ReportJson {
 public:
  static constexpr const char* kSchema = "halvorn-report/1";
  static std::string Write(const Report& report);
};

}  // namespace quantities
