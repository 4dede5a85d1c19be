/*
 * Computes the sun's place in the sky for a day in 15-minute steps and prints the useful part of
 * it as a table or CSV. RunSun checks the place, settles the time zone and then the date, fills
 * one Row per step of the whole day, and cuts the rows down to the 3D view's hours or wider before
 * handing them to a printer. With a layout it passes the work to RunSunLayout instead.
 * AddSunCommand declares the options and leaves a closure in the caller's ChosenCommand, so
 * parsing and running stay separate.
 */
#include <algorithm>
#include "SunCommand.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Commands.h"
#include "DateArgs.h"
#include "SunLayout.h"
#include "device/LocalClock.h"
#include "engine/NumberText.h"
#include "geo/CelestialCoordinates.h"

namespace cli {
namespace {

using namespace std::chrono;

constexpr minutes kStep{15};
constexpr int kStepsInDay = 24 * 4;
// Step numbers count from local midnight, so step i is i * 15 minutes: 20 is 05:00, and 20 + 59 =
// 79 is 1185 minutes, or 19:45.
constexpr int kViewFirst = 5 * 4;            // 05:00, the 3D view's first sun
constexpr int kViewLast = kViewFirst + 59;   // 19:45, its sixtieth
constexpr const char* kAngles = "altitude: degrees above the horizon; azimuth: degrees from north through east";
constexpr const char* kFrame =
    "x, y, z: the sun's position in the 3D view's scene frame, in astronomical units (AU): "
    "y up, north along -z, east along -x";

struct Row {
  local_seconds local;
  sys_seconds utc;
  engine::Vector3 horizontal;  // altitude, azimuth, distance (AU)
  engine::Vector3 point;       // scene point for distance 1
};

std::string ClockText(local_seconds local) {
  // floor, unlike a truncating cast, rounds toward the past, so the time of day is never negative
  // even for dates before 1970: one hour before the epoch gives 23:00, not -1:00.
  const hh_mm_ss<seconds> time{local - floor<days>(local)};
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()));
  return text;
}

std::string UtcText(sys_seconds utc) {
  const sys_days day = floor<days>(utc);
  const hh_mm_ss<seconds> time{utc - day};
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return DateText(year_month_day{day}) + "T" + text + "Z";
}

// Fixed decimals with '.', whatever the locale; "-0.00" shows as "0.00".
std::string Fixed(double value, int decimals) {
  char text[64];
  // to_chars writes no terminating zero, so the string is built from the range up to result.ptr.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  std::string s(text, result.ptr);
  // The sign is judged after rounding. With two decimals -0.001 becomes "-0.00", which holds
  // nothing but minus, point and zeros, and loses its sign; "-0.01" contains a 1 and keeps it.
  if (s.find_first_not_of("-0.") == std::string::npos && s.front() == '-') s.erase(0, 1);
  return s;
}

std::string PadLeft(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string PadRight(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

void PrintTable(const SunOptions& options, const std::string& zone, year_month_day date, const std::vector<Row>& rows,
                std::ostream& out) {
  out << "Sun path at latitude " << engine::FormatDouble(options.latitude) << ", longitude "
      << engine::FormatDouble(options.longitude) << " on " << DateText(date) << ", zone " << zone << "\n";
  out << kAngles << "\n" << kFrame << "\n";
  // A UTC text with a ten-character date is exactly 20 characters and fills its column; the gap
  // after it comes from the left padding of the altitude, so that width must stay larger than the
  // number.
  out << PadRight("local", 7) << PadRight("utc", 20) << PadLeft("altitude", 10) << PadLeft("azimuth", 10)
      << PadLeft("x (AU)", 9) << PadLeft("y (AU)", 9) << PadLeft("z (AU)", 9) << "\n";
  for (const Row& row : rows) {
    out << PadRight(ClockText(row.local), 7) << PadRight(UtcText(row.utc), 20)
        << PadLeft(Fixed(row.horizontal.x, 2), 10) << PadLeft(Fixed(row.horizontal.y, 2), 10)
        << PadLeft(Fixed(row.point.x, 4), 9) << PadLeft(Fixed(row.point.y, 4), 9) << PadLeft(Fixed(row.point.z, 4), 9)
        << "\n";
  }
}

void PrintCsv(const std::vector<Row>& rows, std::ostream& out) {
  // The header is the first line, with no title or units before it, so a reader can take the
  // column names from it.
  out << "local,utc,altitude,azimuth,x,y,z\n";
  for (const Row& row : rows) {
    out << ClockText(row.local) << ',' << UtcText(row.utc) << ',' << engine::FormatFloat(row.horizontal.x) << ','
        << engine::FormatFloat(row.horizontal.y) << ',' << engine::FormatFloat(row.point.x) << ','
        << engine::FormatFloat(row.point.y) << ',' << engine::FormatFloat(row.point.z) << "\n";
  }
}

}  // namespace

int RunSun(const SunOptions& options, std::ostream& out, std::ostream& err) {
  // This comes before the range checks because a layout run is given no --lat or --lon.
  if (options.layout) return RunSunLayout(options, out, err);
  // Written so that NaN fails too.
  if (!(options.latitude >= -90.0 && options.latitude <= 90.0)) {
    err << "halvorn sun: --lat " << engine::FormatDouble(options.latitude) << " is outside -90..90\n";
    return 2;
  }
  if (!(options.longitude >= -180.0 && options.longitude <= 180.0)) {
    err << "halvorn sun: --lon " << engine::FormatDouble(options.longitude) << " is outside -180..180\n";
    return 2;
  }
  // Both branches below either fill this or return, so it can be dereferenced from there on.
  std::optional<device::LocalClock> clock;
  if (options.zone) {
    clock = device::LocalClock::ForZone(*options.zone);
    if (!clock) {
      err << "halvorn sun: --tz " << *options.zone << " is not a time zone of the tz database\n";
      return 2;
    }
  } else {
    clock = device::LocalClock::Phone();
  }
  // Today depends on the zone, which is why the clock is settled first; a given --date then
  // replaces it.
  year_month_day date = clock->Today();
  if (options.date) {
    const std::optional<year_month_day> parsed = ParseDate(*options.date);
    if (!parsed) {
      err << "halvorn sun: --date " << *options.date << " is not a date YYYY-MM-DD of the years " << kFirstDateYear
          << " to " << kLastDateYear << "\n";
      return 2;
    }
    date = *parsed;
  }

  // Every 15 minutes over the 3D view's day, 05:00 to 19:45, widened to the
  // step before sunrise and the step after sunset where the sun is up
  // beyond it (a summer evening in London, the whole day of a midnight sun).
  std::vector<Row> rows;
  // The whole day is computed before it is trimmed, because the steps where the sun rises and sets
  // are known only after the loop.
  rows.reserve(kStepsInDay);
  int firstUp = -1, lastUp = -1;
  for (int i = 0; i < kStepsInDay; ++i) {
    Row row;
    // Steps are taken on the wall clock and converted one by one, so on a day when the clocks
    // change the local column stays regular while the UTC column does not.
    row.local = local_days{date} + kStep * i;
    row.utc = clock->ToUtc(row.local);
    row.horizontal = CelestialCoordinates::CalcHorizontalCoordinates(options.longitude, options.latitude, row.utc);
    row.point = CelestialCoordinates::CalculateWorldCoordinates(row.horizontal, 1.0f);
    // An altitude of exactly 0 counts as down. firstUp keeps the first step with the sun up, while
    // lastUp is overwritten until the last one.
    if (row.horizontal.x > 0.0f) {
      if (firstUp < 0) firstUp = i;
      lastUp = i;
    }
    rows.push_back(row);
  }
  // If the sun is up from step 19 (04:45) to step 81 (20:15), from becomes 18 (04:30) and to
  // becomes 82 (20:30). A shorter day leaves 20 and 79 as they are, and so does a day without sun,
  // where firstUp stays -1. The clamps to 0 and 95 keep both ends inside the rows when the sun is
  // up at midnight.
  int from = kViewFirst, to = kViewLast;
  if (firstUp >= 0) {
    from = std::min(from, std::max(0, firstUp - 1));
    to = std::max(to, std::min(kStepsInDay - 1, lastUp + 1));
  }
  // The end iterator is exclusive, hence the + 1: steps 20 to 79 give 60 rows.
  rows = std::vector<Row>(rows.begin() + from, rows.begin() + to + 1);
  if (options.csv)
    PrintCsv(rows, out);
  else
    PrintTable(options, clock->zoneName(), date, rows, out);
  return 0;
}

void AddSunCommand(CLI::App& app, ChosenCommand& chosen) {
  // CLI11 writes into these objects during parsing, after this function has returned, so they live
  // on the heap and the callback shares their ownership.
  auto options = std::make_shared<SunOptions>();
  auto date = std::make_shared<std::string>();
  auto zone = std::make_shared<std::string>();
  CLI::App* sun = app.add_subcommand(
      "sun", std::string("The sun path of a day at a place, every 15 minutes of local time from 05:00 to 19:45 "
                         "as the 3D view shows it, and further where the sun rises earlier or sets later (the whole "
                         "day of a midnight sun).\n") + kAngles + ".\n" + kFrame + ".");
  CLI::Option* latOption = sun->add_option("--lat", options->latitude, "Latitude in degrees north (-90..90)");
  CLI::Option* lonOption = sun->add_option("--lon", options->longitude, "Longitude in degrees east (-180..180)");
  auto layout = std::make_shared<std::string>();
  CLI::Option* layoutOption = sun->add_option(
      "--layout", *layout, "A layout file: sunlight hours of its windows on 大寒, 冬至 (and --date) instead");
  // CLI11 rejects a command line that combines --layout with either coordinate.
  layoutOption->excludes(latOption)->excludes(lonOption);
  CLI::Option* dahanOption = sun->add_option("--dahan-hours", options->dahanHours,
                                             "With --layout: hours needed on 大寒, 3 or 2 (large cities)");
  CLI::Option* dateOption = sun->add_option("--date", *date, "Day as YYYY-MM-DD (default: today in the zone)");
  CLI::Option* zoneOption =
      sun->add_option("--tz", *zone, "Time zone of the tz database, e.g. Asia/Shanghai (default: this machine's zone)");
  sun->add_flag("--csv", options->csv, "Print CSV: local,utc,altitude,azimuth,x,y,z (units as above)");
  sun->callback([&chosen, options, date, zone, dateOption, zoneOption, layout, layoutOption, latOption, lonOption,
                 dahanOption] {
    // The coordinates cannot be marked required, since --layout does without them, so the check is
    // made here. When both are missing the error names --lat.
    if (!layoutOption->count() && (!latOption->count() || !lonOption->count()))
      throw CLI::RequiredError(latOption->count() ? "--lon" : "--lat");  // unless --layout
    if (dahanOption->count() && !layoutOption->count())
      std::cerr << "halvorn sun: --dahan-hours counts a layout's window hours; without --layout it does nothing\n";
    // Whether an option was given is taken from its count, not from its text, so an explicitly
    // empty --date or --tz still reaches RunSun and is judged there instead of passing for the
    // default.
    chosen = [options, date, zone, layout, withLayout = layoutOption->count() > 0,
              given = std::pair{dateOption->count() > 0, zoneOption->count() > 0}] {
      SunOptions run = *options;
      if (withLayout) run.layout = *layout;
      if (given.first) run.date = *date;
      if (given.second) run.zone = *zone;
      return RunSun(run, std::cout, std::cerr);
    };
  });
}

}  // namespace cli
