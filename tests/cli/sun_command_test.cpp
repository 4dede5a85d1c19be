/*
 * Runs the sun command in process and checks its CSV, its text table, its exit codes and its
 * option parsing. Csv fills the options, Sun runs them with both streams captured, and CsvRows
 * checks the exit code and header before handing the rows on as fields. The CSV serves as the
 * reference: the table is compared with it row by row, and a parsed command line must print the
 * same text as options filled in directly. The fixed clock and zone are shared by the whole
 * process, so the fixture clears them after a test.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Commands.h"
#include "SunCommand.h"
#include "device/LocalClock.h"
#include "engine/NumberText.h"

namespace {

using namespace std::chrono;

// Empty parts in the middle are kept, but a separator at the very end adds none: "a\nb\n" gives
// two parts, and an empty text gives none. The line counts below rely on this.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

struct Outcome {
  int code;
  std::string out, err;
};

Outcome Sun(cli::SunOptions options) {
  std::ostringstream out, err;
  const int code = cli::RunSun(options, out, err);
  return {code, out.str(), err.str()};
}

cli::SunOptions Csv(double lat, double lon, const char* date, const char* zone) {
  cli::SunOptions o;
  o.latitude = lat;
  o.longitude = lon;
  o.date = date;
  o.zone = zone;
  o.csv = true;
  return o;
}

// The CSV rows as fields, header line checked and dropped.
std::vector<std::vector<std::string>> CsvRows(const Outcome& run) {
  // EXPECT, since the function returns a value; the error text is printed with a wrong code.
  EXPECT_EQ(run.code, 0) << run.err;
  std::vector<std::string> lines = Split(run.out, '\n');
  EXPECT_FALSE(lines.empty());
  // front() on an empty vector is undefined, so a run without output ends here with no rows.
  // Callers check the row count before they index.
  if (lines.empty()) return {};
  EXPECT_EQ(lines.front(), "local,utc,altitude,azimuth,x,y,z");
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) rows.push_back(Split(lines[i], ','));
  return rows;
}

class SunCommand : public testing::Test {
 protected:
  // Runs even when an ASSERT has ended the test early, so a failure in one test cannot leave its
  // clock or zone to the next.
  void TearDown() override {
    device::LocalClock::SetFixedNow(std::nullopt);
    device::LocalClock::SetFixedZone(std::nullopt);
  }
};

TEST_F(SunCommand, CsvHasSixtyRowsEveryQuarterHourFromFive) {
  const auto rows = CsvRows(Sun(Csv(30.460993, 114.40957, "2019-06-21", "Asia/Shanghai")));
  ASSERT_EQ(rows.size(), 60u);
  // No altitude is lower than -90, so the first row replaces it.
  double highest = -90;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(rows[i].size(), 7u);
    // The label follows from the index alone: row 0 is 05:00, and row 59 is 300 + 885 = 1185
    // minutes, 19:45.
    const int minutes = 5 * 60 + 15 * static_cast<int>(i);
    char local[16], utc[32];
    std::snprintf(local, sizeof local, "%02d:%02d", minutes / 60, minutes % 60);
    // +8 all year: 05:00 is 21:00 UTC the day before.
    const int utcMinutes = (minutes - 8 * 60 + 24 * 60) % (24 * 60);
    // Adding a day before the remainder keeps it from going negative. Row 11, 07:45, gives 465 -
    // 480 + 1440 = 1425, 23:45 on the 20th; row 12, 08:00, gives 0, 00:00 on the 21st.
    std::snprintf(utc, sizeof utc, "2019-06-%02dT%02d:%02d:00Z", minutes < 8 * 60 ? 20 : 21, utcMinutes / 60,
                  utcMinutes % 60);
    EXPECT_EQ(rows[i][0], local);
    EXPECT_EQ(rows[i][1], utc);
    std::vector<double> v;
    for (std::size_t f = 2; f < 7; ++f) {
      const auto number = engine::ParseDouble(rows[i][f]);
      // Stops before the dereference below, which is undefined when the field is not a number.
      ASSERT_TRUE(number) << rows[i][f];
      v.push_back(*number);
    }
    const double altitude = v[0], azimuth = v[1], x = v[2], y = v[3], z = v[4];
    highest = std::max(highest, altitude);
    // The scene point for distance 1 matches its altitude and azimuth.
    EXPECT_NEAR(std::hypot(x, y, z), 1.0162, 0.0005);  // June: near aphelion
    // y points up, so the arcsine of y over the length is the altitude. The division is needed
    // because the point lies at the sun's distance in AU, about 1.016, not at 1.
    EXPECT_NEAR(std::asin(y / std::hypot(x, y, z)) * 180 / M_PI, altitude, 0.01);
    // Near due north and due south x is close to zero and its sign says little, so 10 degrees on
    // both sides are left out here and in the check for west.
    if (azimuth > 10 && azimuth < 170) {
      EXPECT_LT(x, 0);  // east in the morning
    }
    if (azimuth > 190 && azimuth < 350) {
      EXPECT_GT(x, 0);
    }
  }
  EXPECT_LT(engine::ParseDouble(rows.front()[2]).value(), 0);  // 05:00 before sunrise
  EXPECT_LT(engine::ParseDouble(rows.back()[2]).value(), 0);   // 19:45 after sunset
  // The noon altitude is 90 less the latitude plus the sun's declination: 90 - 30.46 + 23.44 =
  // 82.98. Rows a quarter hour apart can miss the peak, hence the lower bound of 82.
  EXPECT_GT(highest, 82.0);                                     // near 83 at noon
}

TEST_F(SunCommand, EachLocalTimeUsesTheOffsetOfItsOwnInstant) {
  // The row index fixes the label, 05:00 plus 15 minutes a row, so row 40 is 15:00; the UTC column
  // shows which offset was used. In Juba rows 28 and 32 fall on the same instant, 10:00 UTC, one
  // by +2 and the other by +3. In Baku the step from row 3 to row 4 is an hour and a quarter of
  // real time.
  const struct {
    const char* zone;
    const char* date;
    struct {
      std::size_t row;
      const char* local;
      const char* utc;
    } expect[4];
  } cases[] = {
      // Spring change at 02:00, before the path starts: every row is CEST.
      {"Europe/Berlin", "2024-03-31",
       {{0, "05:00", "2024-03-31T03:00:00Z"},
        {1, "05:15", "2024-03-31T03:15:00Z"},
        {40, "15:00", "2024-03-31T13:00:00Z"},
        {59, "19:45", "2024-03-31T17:45:00Z"}}},
      {"Europe/Berlin", "2024-03-30",
       {{0, "05:00", "2024-03-30T04:00:00Z"},
        {1, "05:15", "2024-03-30T04:15:00Z"},
        {40, "15:00", "2024-03-30T14:00:00Z"},
        {59, "19:45", "2024-03-30T18:45:00Z"}}},
      // Clocks jumped from 12:00 to 13:00 (+2 to +3): the skipped wall times
      // take the offset before the gap; the label still counts the steps.
      {"Africa/Juba", "2000-01-15",
       {{27, "11:45", "2000-01-15T09:45:00Z"},
        {28, "12:00", "2000-01-15T10:00:00Z"},
        {31, "12:45", "2000-01-15T10:45:00Z"},
        {32, "13:00", "2000-01-15T10:00:00Z"}}},
      // Clocks fell back from 06:00 to 05:00 (+5 to +4): the repeated hour
      // is its first pass.
      {"Asia/Baku", "1996-10-27",
       {{0, "05:00", "1996-10-27T00:00:00Z"},
        {3, "05:45", "1996-10-27T00:45:00Z"},
        {4, "06:00", "1996-10-27T02:00:00Z"},
        {59, "19:45", "1996-10-27T15:45:00Z"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zone << " " << c.date);
    // One place, 45 N 10 E, serves all the zones: the zone alone sets the offsets under test,
    // while the place affects the sun's angles and how many rows there are.
    const auto rows = CsvRows(Sun(Csv(45, 10, c.date, c.zone)));
    // From 05:00 on; a sunset after 19:45 local (Baku's zone so far west) adds rows at the end.
    ASSERT_GE(rows.size(), 60u);
    for (const auto& e : c.expect) {
      EXPECT_EQ(rows[e.row][0], e.local) << e.row;
      EXPECT_EQ(rows[e.row][1], e.utc) << e.row;
    }
  }
}

TEST_F(SunCommand, TheTableNamesPlaceDateAndZoneAndAlignsItsColumns) {
  cli::SunOptions options = Csv(30.460993, 114.40957, "2019-12-22", "Asia/Shanghai");
  // The same options but for the format, so the CSV run below is comparable line by line.
  options.csv = false;
  const Outcome run = Sun(options);
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<std::string> lines = Split(run.out, '\n');
  // Three lines of heading, one of column names and 60 rows.
  ASSERT_EQ(lines.size(), 64u);
  EXPECT_EQ(lines[0], "Sun path at latitude 30.460993, longitude 114.40957 on 2019-12-22, zone Asia/Shanghai");
  // What the numbers are: the angles' senses, the frame and unit of x, y, z.
  EXPECT_EQ(lines[1], "altitude: degrees above the horizon; azimuth: degrees from north through east");
  EXPECT_EQ(lines[2],
            "x, y, z: the sun's position in the 3D view's scene frame, in astronomical units (AU): y up, north along "
            "-z, east along -x");
  const std::vector<std::string> csv = Split(Sun(Csv(30.460993, 114.40957, "2019-12-22", "Asia/Shanghai")).out, '\n');
  constexpr std::size_t kHeader = 3;
  for (std::size_t i = kHeader; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // size() counts bytes, which equals the printed width here because the table is plain ASCII.
    EXPECT_EQ(lines[i].size(), lines[kHeader].size());  // aligned columns
    std::istringstream fields(lines[i]);
    std::vector<std::string> cells;
    // Splitting at white space makes two cells of "x (AU)", which is why the header has ten cells
    // and a row seven.
    for (std::string cell; fields >> cell;) cells.push_back(cell);
    if (i == kHeader) {
      EXPECT_EQ(cells, (std::vector<std::string>{"local", "utc", "altitude", "azimuth", "x", "(AU)", "y", "(AU)", "z",
                                                 "(AU)"}));
      continue;
    }
    ASSERT_EQ(cells.size(), 7u);
    // The same rows as the CSV, in fixed decimals.
    const std::vector<std::string> row = Split(csv[i - kHeader], ',');
    EXPECT_EQ(cells[0], row[0]);
    EXPECT_EQ(cells[1], row[1]);
    // Half a unit of the second decimal: the table may round the CSV's angle to two places, but
    // not differ further. The coordinates below get half a unit of the fourth.
    EXPECT_NEAR(engine::ParseDouble(cells[2]).value(), engine::ParseDouble(row[2]).value(), 0.005);
    EXPECT_NEAR(engine::ParseDouble(cells[3]).value(), engine::ParseDouble(row[3]).value(), 0.005);
    for (int f = 4; f < 7; ++f) EXPECT_NEAR(engine::ParseDouble(cells[f]).value(), engine::ParseDouble(row[f]).value(), 5e-5);
  }
}

TEST_F(SunCommand, WithoutDateOrZoneItIsTodayOnThePhonesClock) {
  // 23:30 UTC is 00:30 on the 31st in Berlin, still at +1 because the clocks change at 01:00 UTC.
  // An instant this close to midnight tells a date taken in the zone from one taken in UTC.
  device::LocalClock::SetFixedNow(sys_days{year{2024} / 3 / 30} + hours{23} + minutes{30});
  ASSERT_TRUE(device::LocalClock::SetFixedZone("Europe/Berlin"));
  // Date and zone stay unset, so both must come from the fixed clock. csv is unset too, since the
  // heading that names them belongs to the text table.
  cli::SunOptions options;
  options.latitude = 52.52;
  options.longitude = 13.405;
  Outcome run = Sun(options);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(Split(run.out, '\n')[0], "Sun path at latitude 52.52, longitude 13.405 on 2024-03-31, zone Europe/Berlin");
  // The same instant is still the 30th in UTC.
  options.zone = "UTC";
  // A zone given as an option wins over the fixed one, and today's date is worked out in it.
  run = Sun(options);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(Split(run.out, '\n')[0].find("on 2024-03-30, zone UTC"), std::string::npos) << run.out;
}

TEST_F(SunCommand, BadArgumentsExitWithTwoAndSayWhy) {
  // The values sit just past a limit or break one rule of the date form: no 29 February in 2023,
  // no month 13, two digits for the month, nothing after the day, no sign. NaN needs its own row
  // because it compares false with both limits, so a plain range test would let it through. The
  // message must name the option, and mostly the value as it was given.
  const struct {
    double lat, lon;
    const char* date;
    const char* zone;
    const char* message;
  } cases[] = {
      {90.5, 0, "2024-06-01", "UTC", "--lat 90.5"},
      {-91, 0, "2024-06-01", "UTC", "--lat -91"},
      {NAN, 0, "2024-06-01", "UTC", "--lat"},
      {0, 180.01, "2024-06-01", "UTC", "--lon 180.01"},
      {0, -181, "2024-06-01", "UTC", "--lon -181"},
      {0, INFINITY, "2024-06-01", "UTC", "--lon"},
      {0, 0, "2023-02-29", "UTC", "--date 2023-02-29"},
      {0, 0, "2024-13-01", "UTC", "--date 2024-13-01"},
      {0, 0, "2024-6-01", "UTC", "--date 2024-6-01"},
      {0, 0, "2024-06-01x", "UTC", "--date 2024-06-01x"},
      {0, 0, "+024-06-01", "UTC", "--date +024-06-01"},
      {0, 0, "", "UTC", "--date"},
      {0, 0, "1699-12-31", "UTC", "--date 1699-12-31"},
      {0, 0, "2201-01-01", "UTC", "--date 2201-01-01"},
      {0, 0, "2024-06-01", "Mars/Base", "--tz Mars/Base"},
      {0, 0, "2024-06-01", "", "--tz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome run = Sun(Csv(c.lat, c.lon, c.date, c.zone));
    EXPECT_EQ(run.code, 2);
    // The refusal goes to the error stream alone, so a program reading the output gets no half
    // table.
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // The limits themselves are places.
  for (auto [lat, lon] : {std::pair{90.0, 180.0}, {-90.0, -180.0}}) {
    // 1700-01-01 is also the first date accepted, as the day before it is refused above. The whole
    // day at a quarter hour a row is 24 x 4 = 96 rows.
    const auto rows = CsvRows(Sun(Csv(lat, lon, "1700-01-01", "UTC")));
    // The north pole's polar night keeps the 3D view's 05:00 to 19:45; the
    // south pole's midnight sun takes the whole day.
    EXPECT_EQ(rows.size(), lat > 0 ? 60u : 96u);
    // Fields 0 and 1 are times, the rest numbers. At a pole the azimuth is the doubtful one, as
    // north has no meaning there; it must still come out finite.
    for (const auto& row : rows)
      for (std::size_t f = 2; f < row.size(); ++f) EXPECT_TRUE(std::isfinite(engine::ParseDouble(row[f]).value()));
  }
}

TEST_F(SunCommand, TheTableRunsFromBeforeSunriseToAfterSunsetWhereverTheSunIsUp) {
  // first and last are the labels of the end rows. With the steps checked below they also fix the
  // count: London's 04:45 to 21:15 is 67 rows where the usual day has 60, widened at both ends,
  // and Tromsø's is 96.
  struct Case {
    const char* why;
    double lat, lon;
    const char* date;
    const char* zone;
    const char* first;
    const char* last;
  } cases[] = {
      {"Wuhan at midsummer: inside the 3D view's day", 30.46, 114.41, "2026-06-21", "Asia/Shanghai", "05:00", "19:45"},
      {"London's midsummer evening", 51.5, 0, "2026-06-21", "Europe/London", "04:45", "21:15"},
      {"Tromsø's midnight sun", 69.65, 18.96, "2026-06-21", "Europe/Oslo", "00:00", "23:45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto rows = CsvRows(Sun(Csv(c.lat, c.lon, c.date, c.zone)));
    // Guards front() and back() below.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front()[0], c.first);
    EXPECT_EQ(rows.back()[0], c.last);
    // Every row a quarter hour after the one before.
    for (size_t i = 1; i < rows.size(); ++i) {
      // Minutes since midnight: "04:45" gives 4 x 60 + 45 = 285. stoi reads base ten, so "08" is 8
      // and not a bad octal number.
      const auto minutes = [](const std::string& hhmm) { return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(3)); };
      EXPECT_EQ(minutes(rows[i][0]) - minutes(rows[i - 1][0]), 15) << rows[i][0];
    }
  }
}

TEST_F(SunCommand, TheCommandLineReachesTheRun) {
  // Takes a command line through the real parser and then runs what it chose. The parser and the
  // choice are new for each call, so no option carries over from the call before.
  const auto parse = [](std::vector<std::string> args) {
    CLI::App app;
    cli::ChosenCommand chosen;
    cli::AddSunCommand(app, chosen);
    std::reverse(args.begin(), args.end());  // CLI11 takes them last first
    // Throws on arguments it refuses, before std::cout is redirected, so there is nothing to
    // restore then.
    app.parse(args);
    std::ostringstream out;
    // The chosen command takes no stream, so its output is caught by swapping the buffer of
    // std::cout. The old buffer must go back before out is destroyed, or std::cout would keep a
    // dangling pointer.
    std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
    // -1 means that parsing chose no command; it cannot be mistaken for the 0 or 2 expected below.
    const int code = chosen ? chosen() : -1;
    std::cout.rdbuf(saved);
    return std::pair{code, out.str()};
  };
  const auto [code, out] =
      parse({"sun", "--lat", "30.460993", "--lon", "114.40957", "--date", "2019-06-21", "--tz", "Asia/Shanghai", "--csv"});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, Sun(Csv(30.460993, 114.40957, "2019-06-21", "Asia/Shanghai")).out);
  // Negative numbers are values, not options.
  EXPECT_EQ(parse({"sun", "--lat", "-33.45", "--lon", "-70.6", "--tz", "America/Santiago"}).first, 0);
  // An empty value given on purpose is a bad date, not "today".
  EXPECT_EQ(parse({"sun", "--lat", "1", "--lon", "2", "--date", ""}).first, 2);
  // The parser itself refuses text that is not a number and a missing --lat, so these end in an
  // exception and not in an exit code.
  EXPECT_THROW(parse({"sun", "--lat", "north", "--lon", "2"}), CLI::ParseError);
  EXPECT_THROW(parse({"sun", "--lon", "2"}), CLI::ParseError);
}

}  // namespace
