#pragma once
// The two standard days of Chinese residential sunlight rules, for a year:
// 大寒 (Great Cold), when the sun's apparent longitude reaches 300 degrees
// (about 20 January), and 冬至 (winter solstice), 270 degrees (about 21
// December). The instant is found by Newton steps on SolarEphemeris; the day
// is the calendar date in China Standard Time (UTC+8), as the calendar
// prints it. The instants come within about 3 minutes of the published
// ones (2017 to 2026), so only a term that close to midnight could land on
// the neighbouring day.

#include <chrono>
#include <string>

namespace quantities {

enum class StandardDay { Dahan, Dongzhi };

class SolarTerm {
 public:
  static constexpr double kDahanLongitude = 300.0;
  static constexpr double kDongzhiLongitude = 270.0;

  // The UTC instant (days since the Unix epoch) in `year` when the apparent
  // longitude reaches `longitude` degrees, searched from `guess` (a day of that year).
  static double Instant(double longitude, std::chrono::year_month_day guess);
  // The instant of a standard day in `year`, and its date in UTC+8.
  static double InstantOf(StandardDay day, int year);
  static std::chrono::year_month_day DateOf(StandardDay day, int year);

  // "dahan" or "dongzhi" (machine), "大寒" or "冬至" (people).
  static const char* Key(StandardDay day);
  static const char* Label(StandardDay day);
};

}  // namespace quantities
