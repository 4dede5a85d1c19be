#include "LayoutReport.h"

#include <chrono>

#include "LayoutFileInput.h"

namespace cli {

std::optional<quantities::Report> BuildLayoutReport(const std::string& command, const std::string& path,
                                                    const quantities::ReportOptions& options, std::ostream& err) {
  std::string error;
  std::optional<LayoutFileInput> layout = LayoutFileInput::Read(path, error);
  if (!layout) {
    err << "halvorn " << command << ": " << error << "\n";
    return std::nullopt;
  }
  std::vector<const Line*> lines;
  for (const auto& line : layout->lines) lines.push_back(line.get());
  quantities::ReportOptions withYear = options;
  const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  withYear.fallbackYear = static_cast<int>(today.year());
  return quantities::Report::Build(layout->header, lines, withYear);
}

}  // namespace cli
