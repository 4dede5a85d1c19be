#pragma once
// halvorn report FILE -o OUT: the rooms' quantities and the windows'
// sunlight of a saved layout, as JSON, CSV, Markdown or an A4 PDF.

#include <optional>
#include <ostream>
#include <string>

namespace cli {

struct ReportOptions {
  std::string input;
  std::string output;
  double dahanHours = 3.0;
  std::optional<std::string> date;
};

int RunReport(const ReportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cli
