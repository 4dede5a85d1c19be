#include "SunLayout.h"

#include "DateArgs.h"
#include "LayoutReport.h"
#include "quantities/SunlightTable.h"

namespace cli {

int RunSunLayout(const SunOptions& options, std::ostream& out, std::ostream& err) {
  if (options.dahanHours != 2.0 && options.dahanHours != 3.0) {
    err << "halvorn sun: --dahan-hours must be 2 or 3\n";
    return 2;
  }
  quantities::ReportOptions build;
  build.dahanHours = options.dahanHours;
  if (options.date) {
    build.date = ParseDate(*options.date);
    if (!build.date) {
      err << "halvorn sun: --date " << *options.date << " is not a date YYYY-MM-DD of the years " << kFirstDateYear
          << " to " << kLastDateYear << "\n";
      return 2;
    }
  }
  const std::optional<quantities::Report> report = BuildLayoutReport("sun", *options.layout, build, err);
  if (!report) return 1;
  out << (options.csv ? quantities::SunlightTable::Csv(*report) : quantities::SunlightTable::Text(*report));
  return 0;
}

}  // namespace cli
