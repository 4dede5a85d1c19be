/*
 * Turns the texts of --sun, --date and --tz into one SunTime, stopping at the first bad one in
 * that order. An empty text counts as not given: the time or day stays unset, and the zone becomes
 * the machine's.
 */
#include "SunTimeArgs.h"
#include "DateArgs.h"

namespace cli {

std::optional<SunTime> ParseSunTime(std::string_view command, const std::string& sun, const std::string& date,
                                    const std::string& tz, std::ostream& err) {
  std::optional<std::chrono::minutes> clock;
  // The assignment runs only for a non-empty text, so the condition holds just when a given text
  // fails to parse.
  if (!sun.empty() && !(clock = ParseClock(sun))) {
    err << "halvorn " << command << ": --sun: expected HH:MM (00:00 to 23:59), got '" << sun << "'\n";
    return std::nullopt;
  }
  std::optional<std::chrono::year_month_day> day;
  if (!date.empty() && !(day = ParseDate(date))) {
    err << "halvorn " << command << ": --date: expected a date YYYY-MM-DD, got '" << date << "'\n";
    return std::nullopt;
  }
  std::optional<device::LocalClock> zone = tz.empty() ? device::LocalClock::Phone() : device::LocalClock::ForZone(tz);
  if (!zone) {
    err << "halvorn " << command << ": --tz: no time zone named '" << tz << "' in the tz database\n";
    return std::nullopt;
  }
  return SunTime{clock, day, *zone};
}

}  // namespace cli
