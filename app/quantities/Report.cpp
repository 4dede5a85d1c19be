/*
 * Gathers one layout's figures into a Report and answers the questions its writers share, such as
 * a run's name and the totals. Build works in a fixed order, since the sunlight step needs the
 * rooms, the wall dimensions and the year found before it.
 */
#include "quantities/Report.h"

#include <charconv>

namespace quantities {

// The first four characters must all be read as the number: "2024-05-01" gives 2024, while
// "24-05-01" stops at the dash and gives nullopt. What follows them is not checked.
std::optional<int> Report::YearOf(const std::string& dateTime) {
  int year = 0;
  if (dateTime.size() < 4) return std::nullopt;
  const auto [end, ec] = std::from_chars(dateTime.data(), dateTime.data() + 4, year);
  if (ec != std::errc{} || end != dateTime.data() + 4 || year < 1900 || year > 2200) return std::nullopt;
  return year;
}

Report Report::Build(const Header& header, const std::vector<const Line*>& lines, const ReportOptions& options) {
  Report report;
  report.header = header;
  report.walls = WallDimensions::OfModel();
  report.year = YearOf(header.dateTime).value_or(options.fallbackYear);
  report.rooms = LayoutQuantities::Compute(lines, report.walls);

  if (!options.sunlight) return report;

  std::vector<SunlightDay> days{SunlightDay::Dahan(report.year, options.dahanHours),
                                SunlightDay::Dongzhi(report.year)};
  // The chosen day goes last, after the two standard days; writers match results to days by index.
  if (options.date) days.push_back(SunlightDay::Chosen(*options.date));
  const SunPlace place{header.latitude, header.longitude, header.angle};
  report.sunlight = SunlightAnalysis::Analyse(report.rooms, report.walls, place, days);
  return report;
}

// A number that no run has counts as open and gets the 线段 name.
std::string Report::RunName(int number) const {
  bool closed = false;
  for (const RoomQuantities& r : rooms)
    if (r.number == number) closed = r.closed;
  if (!closed) return "线段" + std::to_string(number);
  if (ClosedRooms() == 1 && !header.name.empty()) return header.name;
  return "房间" + std::to_string(number);
}

double Report::TotalArea() const {
  double sum = 0.0;
  for (const RoomQuantities& r : rooms) sum += r.area;
  return sum;
}

int Report::ClosedRooms() const {
  int n = 0;
  for (const RoomQuantities& r : rooms) n += r.closed ? 1 : 0;
  return n;
}

}  // namespace quantities
