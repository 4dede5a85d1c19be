#pragma once
// A day of the sunlight analysis: its date, the band of local apparent
// solar time in which sun counts, and the hours a window needs to pass.

#include <chrono>
#include <string>

#include "quantities/SolarTerm.h"

namespace quantities {

struct SunlightDay {
  std::string key;                   // "dahan", "dongzhi" or "date"
  std::string label;                 // 大寒, 冬至 or 指定日
  std::chrono::year_month_day date;  // civil date whose apparent solar day is analysed
  int firstMinute = 0;               // band start, minutes after apparent midnight
  int endMinute = 24 * 60;           // band end (exclusive)
  double threshold = 0.0;            // hours needed; 0 means no verdict

  bool hasVerdict() const { return threshold > 0.0; }
  int minutes() const { return endMinute - firstMinute; }

  // 大寒: 08:00-16:00, at least `hours` (2 or 3 by the city's size).
  static SunlightDay Dahan(int year, double hours);
  // 冬至: 09:00-15:00, at least 1 hour.
  static SunlightDay Dongzhi(int year);
  // A chosen date: the whole apparent solar day, no verdict.
  static SunlightDay Chosen(std::chrono::year_month_day date);
};

}  // namespace quantities
