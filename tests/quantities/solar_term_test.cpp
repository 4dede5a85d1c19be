// The standard days against the published calendar (China Standard Time)
// and the sun's apparent place against almanac figures.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quantities/DeltaT.h"
#include "quantities/SolarEphemeris.h"
#include "quantities/SolarTerm.h"

using namespace std::chrono;
using quantities::SolarEphemeris;
using quantities::SolarTerm;
using quantities::StandardDay;

namespace {

// Minutes between the computed instant and a published one given in UTC+8.
double MinutesOff(StandardDay day, year_month_day date, int hour, int minute) {
  const double published =
      static_cast<double>(sys_days{date}.time_since_epoch().count()) + (hour - 8) / 24.0 + minute / 1440.0;
  return (SolarTerm::InstantOf(day, static_cast<int>(date.year())) - published) * 1440.0;
}

constexpr double kUnixEpochJd = 2440587.5;

struct ReferenceInstant {
  int year;
  double longitude;
  double ttJd;
  double utcJd;  // 0 where the table gives none
};

// tests/quantities/data/solar-term-instants.csv, made by
// scripts/solar-term-reference.py with ERFA (an independent, far fuller
// theory than ours).
std::vector<ReferenceInstant> ReadReference() {
  std::ifstream in(HALVORN_SOURCE_DIR "/tests/quantities/data/solar-term-instants.csv");
  std::vector<ReferenceInstant> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string year, longitude, tt, utc;
    std::getline(fields, year, ',');
    std::getline(fields, longitude, ',');
    std::getline(fields, tt, ',');
    std::getline(fields, utc, ',');
    rows.push_back({std::stoi(year), std::stod(longitude), std::stod(tt), utc.empty() ? 0.0 : std::stod(utc)});
  }
  return rows;
}

// Where the search starts: the term's usual date, 小寒 (285 degrees) on
// 5 January and 15.2 days for each 15 degrees after it.
year_month_day UsualDate(int year, double longitude) {
  const double offset = std::fmod(longitude - 285.0 + 360.0, 360.0) / 360.0 * 365.2422 + 4.5;
  return year_month_day{sys_days{std::chrono::year{year} / January / 1} + days{static_cast<int>(offset)}};
}

}  // namespace

// Every reference instant from 1900 to 2100 is met within 10 s in
// terrestrial time; where the leap seconds define UTC (1962-2026), the UTC
// instant is too, and the 大寒 and 冬至 dates in Beijing time agree with it.
TEST(SolarTerm, InstantsMatchAnAccurateEphemeris) {
  const std::vector<ReferenceInstant> rows = ReadReference();
  ASSERT_GT(rows.size(), 1000u) << "reference table missing or short";
  double worstTT = 0.0, worstUtc = 0.0;
  for (const ReferenceInstant& r : rows) {
    const year_month_day from = UsualDate(r.year, r.longitude);
    const double offTT = (SolarTerm::InstantTT(r.longitude, from) - r.ttJd) * 86400.0;
    worstTT = std::max(worstTT, std::fabs(offTT));
    EXPECT_LT(std::fabs(offTT), 10.0) << r.year << " at " << r.longitude << " deg";
    if (r.utcJd == 0.0) continue;
    const double offUtc = (SolarTerm::Instant(r.longitude, from) + kUnixEpochJd - r.utcJd) * 86400.0;
    worstUtc = std::max(worstUtc, std::fabs(offUtc));
    EXPECT_LT(std::fabs(offUtc), 10.0) << r.year << " at " << r.longitude << " deg, UTC";
    if (r.longitude == SolarTerm::kDahanLongitude || r.longitude == SolarTerm::kDongzhiLongitude) {
      const StandardDay day = r.longitude == SolarTerm::kDahanLongitude ? StandardDay::Dahan : StandardDay::Dongzhi;
      const double beijing = r.utcJd - kUnixEpochJd + 8.0 / 24.0;
      const year_month_day expected{sys_days{days{static_cast<int>(std::floor(beijing))}}};
      EXPECT_EQ(SolarTerm::DateOf(day, r.year), expected) << SolarTerm::Key(day) << " " << r.year;
    }
  }
  std::printf("worst: %.2f s in TT, %.2f s in UTC\n", worstTT, worstUtc);
}

// TT - UTC: the leap seconds exactly, and the observed ΔT of the years
// before them to about a second.
TEST(DeltaT, FollowsTheLeapSecondsAndTheObservedRotation) {
  struct Case {
    year_month_day date;
    double seconds, tolerance;
  };
  const Case cases[] = {
      {1900y / January / 1, -2.7, 1.0},     {1920y / January / 1, 21.2, 1.0},   {1950y / January / 1, 29.1, 1.0},
      {1971y / December / 31, 42.2, 0.5},   {1972y / January / 1, 42.184, 1e-9}, {1999y / January / 1, 64.184, 1e-9},
      {2016y / December / 31, 68.184, 1e-9}, {2017y / January / 1, 69.184, 1e-9}, {2026y / June / 1, 69.184, 1e-9},
  };
  for (const Case& c : cases) {
    const double jd = static_cast<double>(sys_days{c.date}.time_since_epoch().count()) + kUnixEpochJd;
    EXPECT_NEAR(quantities::DeltaT::Seconds(jd), c.seconds, c.tolerance) << jd;
  }
}

// 大寒 falls on 20 or 21 January and 冬至 on 21 or 22 December; the
// published instants (Beijing time, to the minute) are met within a minute, including
// the 冬至 of 2017 (00:28), 2021 (23:59) and 2025 (23:03), close to midnight.
TEST(SolarTerm, StandardDaysFallOnThePublishedDates) {
  struct Case {
    StandardDay day;
    year_month_day date;
    int hour, minute;
  };
  const Case cases[] = {
      {StandardDay::Dahan, 2019y / January / 20, 17, 0},     {StandardDay::Dahan, 2020y / January / 20, 22, 55},
      {StandardDay::Dahan, 2021y / January / 20, 4, 40},     {StandardDay::Dahan, 2022y / January / 20, 10, 39},
      {StandardDay::Dahan, 2024y / January / 20, 22, 7},     {StandardDay::Dahan, 2025y / January / 20, 4, 0},
      {StandardDay::Dongzhi, 2017y / December / 22, 0, 28},  {StandardDay::Dongzhi, 2019y / December / 22, 12, 19},
      {StandardDay::Dongzhi, 2020y / December / 21, 18, 2},  {StandardDay::Dongzhi, 2021y / December / 21, 23, 59},
      {StandardDay::Dongzhi, 2022y / December / 22, 5, 48},  {StandardDay::Dongzhi, 2023y / December / 22, 11, 27},
      {StandardDay::Dongzhi, 2024y / December / 21, 17, 20}, {StandardDay::Dongzhi, 2025y / December / 21, 23, 3},
  };

  for (const Case& c : cases) {
    const int year = static_cast<int>(c.date.year());
    EXPECT_EQ(SolarTerm::DateOf(c.day, year), c.date) << SolarTerm::Key(c.day) << " " << year;
    EXPECT_LT(std::fabs(MinutesOff(c.day, c.date, c.hour, c.minute)), 1.0) << SolarTerm::Key(c.day) << " " << year;
  }
}

// Meeus' example 25.b (full theory): 1992-10-13 0h TD, apparent longitude
// 199 deg 54' 26.18", declination -7 deg 47' 01.7"; example 28.b: equation
// of time +13m 42.6s.
TEST(SolarEphemeris, MatchesTheAlmanacExample) {
  const double day = static_cast<double>(sys_days{1992y / October / 13}.time_since_epoch().count()) - 59.0 / 86400.0;
  const quantities::SolarPlace sun = SolarEphemeris::At(day);
  EXPECT_NEAR(sun.apparentLongitude, 199.0 + 54.0 / 60.0 + 26.18 / 3600.0, 0.003);
  EXPECT_NEAR(sun.declination, -(7.0 + 47.0 / 60.0 + 1.7 / 3600.0), 0.003);
  EXPECT_NEAR(sun.equationOfTime, 13.0 + 42.6 / 60.0, 0.1);
}
