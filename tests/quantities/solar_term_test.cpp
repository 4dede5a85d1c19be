// The standard days against the published calendar (China Standard Time)
// and the sun's apparent place against almanac figures.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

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

}  // namespace

// 大寒 falls on 20 or 21 January and 冬至 on 21 or 22 December; the
// published instants (Beijing time) are met within a few minutes, including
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
    EXPECT_LT(std::fabs(MinutesOff(c.day, c.date, c.hour, c.minute)), 10.0) << SolarTerm::Key(c.day) << " " << year;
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
