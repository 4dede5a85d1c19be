#pragma once
// The --sun, --date and --tz options that put the 3D model's sun at a local
// time of day, as `halvorn model` and `halvorn view` take them.

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include "device/LocalClock.h"

namespace cli {

struct SunTime {
  std::optional<std::chrono::minutes> clock;        // empty when --sun was not given
  std::optional<std::chrono::year_month_day> date;  // empty: today in the zone
  device::LocalClock zone;                          // --tz, else this machine's zone

  std::chrono::year_month_day Day() const { return date.value_or(zone.Today()); }
};

// Reads the three options. A bad value writes one line,
// "halvorn COMMAND: --option: ...", to err and gives nothing (exit status 2).
std::optional<SunTime> ParseSunTime(std::string_view command, const std::string& sun, const std::string& date,
                                    const std::string& tz, std::ostream& err);

}  // namespace cli
