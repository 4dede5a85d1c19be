#pragma once
// Everything a report says about one layout: its header, the quantities of
// every run and the sunlight of every window on the standard days (and on a
// chosen date). Built once, then written as JSON, CSV, Markdown, PDF or the
// sunlight table. A value owning all it holds.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "quantities/LayoutQuantities.h"
#include "quantities/SunlightAnalysis.h"
#include "storage/Header.h"

class Line;

namespace quantities {

struct ReportOptions {
  double dahanHours = 3.0;  // 大寒 threshold: 3 h, or 2 h in cities of 500,000 people or more
  std::optional<std::chrono::year_month_day> date;  // a chosen day besides the standard ones
  int fallbackYear = 2026;  // when the layout's time gives no year
  bool sunlight = true;     // false: no sunlight analysis (a plan needs none); `sunlight` stays empty
};

struct Report {
  Header header;
  WallDimensions walls;
  int year = 0;  // of the standard days: the layout's year
  std::vector<RoomQuantities> rooms;
  SunlightResult sunlight;

  static Report Build(const Header& header, const std::vector<const Line*>& lines, const ReportOptions& options);

  // The one name of run `number` in every output: the layout's name for a
  // layout of one room that has a name, else 房间N; an open run is 线段N.
  std::string RunName(int number) const;

  // The closed runs' totals.
  double TotalArea() const;
  int ClosedRooms() const;
  // The year of a "YYYY-MM-DD ..." time; nullopt when it has none.
  static std::optional<int> YearOf(const std::string& dateTime);
};

}  // namespace quantities
