/*
 * Turns the report options of a command line, and then a layout file, into a finished report.
 * ReadReportOptions judges the values without touching a file; BuildLayoutReport reads the layout
 * and hands its header and segments to the report builder.
 */
#include "LayoutReport.h"

#include <chrono>

#include "DateArgs.h"
#include "LayoutFileInput.h"

namespace cli {

std::optional<quantities::ReportOptions> ReadReportOptions(const std::string& command, double dahanHours,
                                                           const std::optional<std::string>& date, std::ostream& err) {
  // 2 and 3 are exact as doubles, so plain comparison is enough; 2.5 and NaN are both refused.
  if (dahanHours != 2.0 && dahanHours != 3.0) {
    err << "halvorn " << command << ": --dahan-hours must be 2 or 3\n";
    return std::nullopt;
  }
  quantities::ReportOptions options;
  options.dahanHours = dahanHours;
  if (date) {
    options.date = ParseDate(*date);
    if (!options.date) {
      err << "halvorn " << command << ": --date " << *date << " is not a date YYYY-MM-DD of the years "
          << kFirstDateYear << " to " << kLastDateYear << "\n";
      return std::nullopt;
    }
  }
  return options;
}

std::optional<quantities::Report> BuildLayoutReport(const std::string& command, const std::string& path,
                                                    const quantities::ReportOptions& options, std::ostream& err) {
  std::string error;
  std::optional<LayoutFileInput> layout = LayoutFileInput::Read(path, error);
  if (!layout) {
    err << "halvorn " << command << ": " << error << "\n";
    return std::nullopt;
  }
  // The place matters to sunlight alone: with sunlight off, a layout with a place problem still
  // gets its report.
  if (options.sunlight) {
    if (const std::string problem = layout->PlaceProblem(); !problem.empty()) {
      err << "halvorn " << command << ": " << problem << "\n";
      return std::nullopt;
    }
  }
  quantities::ReportOptions withYear = options;
  // Today is counted in UTC, so around New Year the fallback year can differ from the local one.
  const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  withYear.fallbackYear = static_cast<int>(today.year());
  return quantities::Report::Build(layout->header, layout->Segments(), withYear);
}

}  // namespace cli
