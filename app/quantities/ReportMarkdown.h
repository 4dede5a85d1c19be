#pragma once
// A report as Markdown for pasting: the rooms' quantities, the openings and
// the sunlight, with Chinese headings as the app's own texts, two decimals.

#include <string>

#include "quantities/Report.h"

namespace quantities {

class ReportMarkdown {
 public:
  static std::string Write(const Report& report);
  // Chinese compass point of a bearing: 北, 东北, 东, 东南, 南, 西南, 西, 西北.
  static const char* CompassPoint(double bearing);
  // 合格 / 不合格 / empty.
  static const char* VerdictLabel(const DaySun& day);
};

}  // namespace quantities
