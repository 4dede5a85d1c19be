#pragma once
// The report of a layout file as the report and sun commands build it.

#include <optional>
#include <ostream>
#include <string>

#include "quantities/Report.h"

namespace cli {

// The report's --dahan-hours (2 or 3) and --date options; nullopt after one
// line on `err` (prefixed by `command`) when either is not valid.
std::optional<quantities::ReportOptions> ReadReportOptions(const std::string& command, double dahanHours,
                                                           const std::optional<std::string>& date, std::ostream& err);

// Reads the file and builds its report; nullopt after one line on `err`
// (prefixed by `command`) when the file cannot be read.
std::optional<quantities::Report> BuildLayoutReport(const std::string& command, const std::string& path,
                                                    const quantities::ReportOptions& options, std::ostream& err);

}  // namespace cli
