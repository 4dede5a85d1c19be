#pragma once
// The two standard days of Chinese residential sunlight rules, for a year:
// 大寒 (Great Cold), when the sun's apparent longitude reaches 300 degrees
// (about 20 January), and 冬至 (winter solstice), 270 degrees (about 21
// December). The instant is found by Newton steps on SunLongitude in
// terrestrial time, within a few seconds of an accurate ephemeris from 1900
// to 2100, and turned into UTC with DeltaT; the day is the calendar date in
// China Standard Time (UTC+8), as the calendar prints it.

#include <chrono>
#include <string>

namespace quantities {

enum class StandardDay { Dahan, Dongzhi };

class SolarTerm {
 public:
  static constexpr double kDahanLongitude = 300.0;
  static constexpr double kDongzhiLongitude = 270.0;

  // The instant, as a Julian date in terrestrial time, when the apparent
  // longitude reaches `longitude` degrees, searched from `guess` (a day
  // within a week or so of it).
  static double InstantTT(double longitude, std::chrono::year_month_day guess);
  // The same instant in UTC, as days since the Unix epoch.
  static double Instant(double longitude, std::chrono::year_month_day guess);
  // The instant of a standard day in `year`, and its date in UTC+8.
  static double InstantOf(StandardDay day, int year);
  static std::chrono::year_month_day DateOf(StandardDay day, int year);

  // "dahan" or "dongzhi" (machine), "大寒" or "冬至" (people).
  static const char* Key(StandardDay day);
  static const char* Label(StandardDay day);
};

}  // namespace quantities
