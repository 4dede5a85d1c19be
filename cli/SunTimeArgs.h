#pragma once
// The --sun, --date and --tz options that put the 3D model's sun at a local
// time of day, as `halvorn model` and `halvorn view` take them. Without
// --tz the times are local apparent solar time at the layout's longitude
// (noon is when the sun crosses the meridian there), the way the report
// reads sunlight hours; --tz names a zone of the tz database instead.

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include "device/LocalClock.h"

namespace cli {

struct SunTime {
  std::optional<std::chrono::minutes> clock;        // empty when --sun was not given
  std::optional<std::chrono::year_month_day> date;  // empty: today there
  std::optional<device::LocalClock> zone;           // --tz; empty: solar time at `longitude`
  double longitude = 0.0;                           // degrees east; the command sets the layout's

  // The date of --date, else today's at the place.
  std::chrono::year_month_day Day() const;
  // The instant of a wall-clock time on the chosen clock.
  std::chrono::sys_seconds ToUtc(std::chrono::local_seconds local) const;
  // Which clock the times are on: the zone's name, or "local solar time at
  // 114.41° E".
  std::string ClockText() const;
};

// Reads the three options. A bad value writes one line,
// "halvorn COMMAND: --option: ...", to err and gives nothing (exit status 2).
std::optional<SunTime> ParseSunTime(std::string_view command, const std::string& sun, const std::string& date,
                                    const std::string& tz, std::ostream& err);

}  // namespace cli
