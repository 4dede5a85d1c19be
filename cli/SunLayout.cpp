/*
 * Checks the report options first, then builds the sunlight report of a layout file and prints it
 * as CSV or text; the helpers get err for their messages, so a failure here only picks the exit
 * status.
 */
#include "SunLayout.h"

#include "DateArgs.h"
#include "LayoutReport.h"
#include "quantities/SunlightTable.h"

namespace cli {

int RunSunLayout(const SunOptions& options, std::ostream& out, std::ostream& err) {
  const std::optional<quantities::ReportOptions> build =
      ReadReportOptions("sun", options.dahanHours, options.date, err);
  if (!build) return 2;
  const std::optional<quantities::Report> report = BuildLayoutReport("sun", *options.layout, *build, err);
  if (!report) return 1;
  out << (options.csv ? quantities::SunlightTable::Csv(*report) : quantities::SunlightTable::Text(*report));
  return 0;
}

}  // namespace cli
