#pragma once
// The sun-path chart of a place: the sun's altitude against local apparent
// solar time, from the earliest sunrise to the latest sunset of the days
// drawn (to whole hours; the whole day under a midnight sun), on four days
// of the layout's year, the summer
// solstice (夏至), the spring equinox (春分), the Great Cold day (大寒) and
// the winter solstice (冬至); the standard days' bands drawn bold. Below the
// time axis, one strip per window facing: for each of the four days, the
// hours in which the sun stands in that facing's sector (above the horizon
// and less than 90 degrees from the window's outward bearing), with the
// windows that face that way named.
//
// Dates are those of the solar terms in UTC+8, as the calendar prints them.

#include <chrono>
#include <string>
#include <vector>

#include "documents/ReportPages.h"
#include "quantities/Report.h"

namespace documents {

struct ChartDay {
  std::string label;  // 夏至, 春分, 大寒, 冬至
  std::chrono::year_month_day date;
  int bandFirst = -1, bandEnd = -1;  // the standard band, minutes; -1 when none
};

class SunPathChart {
 public:
  static constexpr double kLegendHeight = 22.0;  // points
  static constexpr double kPlotHeight = 210.0;
  static constexpr double kAxisHeight = 34.0;    // hours and the axis title under the plot
  static constexpr double kStripHeight = 26.0;

  explicit SunPathChart(const quantities::Report& report);

  const std::vector<ChartDay>& days() const { return days_; }
  // The time axis, minutes of apparent time: [firstMinute, endMinute).
  int firstMinute() const { return firstMinute_; }
  int endMinute() const { return endMinute_; }
  // Distinct window facings (whole degrees), each with the windows' names ("1-2").
  struct Facing {
    double bearing = 0.0;
    std::vector<std::string> windows;
  };
  const std::vector<Facing>& facings() const { return facings_; }
  // The plot and the first strip: what must fit before the chart starts.
  double KeepHeight() const;

  // Draws at the pages' cursor over the content width and advances past it.
  void Draw(ReportPages& pages) const;

 private:
  quantities::SunPlace place_;
  std::vector<ChartDay> days_;
  std::vector<Facing> facings_;
  int firstMinute_ = 4 * 60, endMinute_ = 20 * 60;
};

}  // namespace documents
