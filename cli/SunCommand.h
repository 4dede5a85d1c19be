#pragma once
// `halvorn sun`: the sun path of one day at one place, as the 3D view of the
// layout screen shows it: sixty positions every 15 minutes from 05:00 local
// time, each local time turned into UTC with the offset valid at that
// instant. Prints an aligned table, or CSV with the header
// local,utc,altitude,azimuth,x,y,z.
// With --layout FILE it prints the sunlight hours of the layout's windows
// instead (SunLayout.h); --lat, --lon and --tz are then not used.

#include <optional>
#include <ostream>
#include <string>

namespace cli {

struct SunOptions {
  double latitude = 0.0;           // degrees north, -90..90
  double longitude = 0.0;          // degrees east, -180..180
  std::optional<std::string> date;  // YYYY-MM-DD; unset: today in the zone
  std::optional<std::string> zone;  // tz database name; unset: the machine's zone
  bool csv = false;
  std::optional<std::string> layout;  // a layout file: its windows' sunlight
  double dahanHours = 3.0;            // with a layout: hours needed on 大寒
};

// 0 after printing the path; 2, with one line on `err`, for a latitude or
// longitude out of range, a date that is not a YYYY-MM-DD calendar date of
// the years 1700 to 2200, or a zone that the tz database does not know.
int RunSun(const SunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cli
