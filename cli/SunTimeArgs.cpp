/*
 * Turns the texts of --sun, --date and --tz into a SunTime and converts its wall-clock times to
 * UTC. With a zone the conversion is left to LocalClock; without one it uses the longitude and the
 * equation of time. ParseSunTime leaves the longitude at 0, so the caller must set it before
 * calling Day, ToUtc or ClockText on a time without a zone.
 */
#include "SunTimeArgs.h"

#include <cmath>
#include <cstdio>

#include "DateArgs.h"
#include "quantities/SolarEphemeris.h"

namespace cli {
namespace {

using std::chrono::seconds;

// Apparent solar time minus UTC at an instant and longitude: four minutes a
// degree, plus the equation of time.
seconds SolarOffset(double longitude, std::chrono::system_clock::time_point utc) {
  const double eot = quantities::SolarEphemeris::At(quantities::SolarEphemeris::UnixDays(utc)).equationOfTime;
  // The sum is in minutes and is rounded to whole seconds. At 114.41° east with an equation of
  // time of 0 it is 457.64 minutes, or 27458 seconds (7:37:38).
  return seconds{static_cast<long long>(std::lround((longitude * 4.0 + eot) * 60.0))};
}

}  // namespace

std::chrono::year_month_day SunTime::Day() const {
  if (date) return *date;
  if (zone) return zone->Today();
  // The machine supplies only the present instant here; the date is the one at the longitude, so
  // it changes at solar midnight there.
  const auto now = device::LocalClock::Phone().Now();
  return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(now + SolarOffset(longitude, now))};
}

std::chrono::sys_seconds SunTime::ToUtc(std::chrono::local_seconds local) const {
  if (zone) return zone->ToUtc(local);
  // The equation of time changes by under a minute a day: one refinement
  // from the mean-time guess is exact to the second.
  const std::chrono::sys_seconds guess{local.time_since_epoch() -
                                       seconds{static_cast<long long>(std::lround(longitude * 240.0))}};
  // 240 seconds a degree is the same four minutes as in SolarOffset. With an equation of time of
  // 0, noon at 114.41° east is 43200 - 27458 = 15742 seconds, or 04:22:22 UTC.
  return std::chrono::sys_seconds{local.time_since_epoch() - SolarOffset(longitude, guess)};
}

std::string SunTime::ClockText() const {
  if (zone) return zone->zoneName();
  char text[64];
  std::snprintf(text, sizeof text, "local solar time at %.2f° %s", std::fabs(longitude), longitude < 0 ? "W" : "E");
  return text;
}

std::optional<SunTime> ParseSunTime(std::string_view command, const std::string& sun, const std::string& date,
                                    const std::string& tz, std::ostream& err) {
  std::optional<std::chrono::minutes> clock;
  // An empty text means the option was not given and leaves the optional empty. Otherwise the
  // assignment inside the condition both stores the parsed value and tests it; the two options
  // below work the same way.
  if (!sun.empty() && !(clock = ParseClock(sun))) {
    err << "halvorn " << command << ": --sun: expected HH:MM (00:00 to 23:59), got '" << sun << "'\n";
    return std::nullopt;
  }
  std::optional<std::chrono::year_month_day> day;
  if (!date.empty() && !(day = ParseDate(date))) {
    err << "halvorn " << command << ": --date: expected a date YYYY-MM-DD, got '" << date << "'\n";
    return std::nullopt;
  }
  std::optional<device::LocalClock> zone;
  if (!tz.empty() && !(zone = device::LocalClock::ForZone(tz))) {
    err << "halvorn " << command << ": --tz: no time zone named '" << tz << "' in the tz database\n";
    return std::nullopt;
  }
  return SunTime{clock, day, zone};
}

}  // namespace cli
