/*
 * Finds when the sun reaches a given longitude and turns that instant into a calendar date.
 * Instant iterates on the ephemeris from a guessed day, InstantOf supplies the longitude and guess
 * for each standard day, and DateOf shifts the result to UTC+8.
 */
#include "quantities/SolarTerm.h"

#include <cmath>

#include "quantities/SolarEphemeris.h"

namespace quantities {
namespace {

using namespace std::chrono;

constexpr double kChinaStandardTime = 8.0 / 24.0;  // days ahead of UTC
constexpr double kDegreesPerDay = 360.0 / 365.2422;

}  // namespace

double SolarTerm::Instant(double longitude, year_month_day guess) {
  double t = static_cast<double>(sys_days{guess}.time_since_epoch().count());
  for (int i = 0; i < 8; ++i) {
    double gap = longitude - SolarEphemeris::At(t).apparentLongitude;
    // The shortest way round the circle: a target of 1 seen from 359 gives +2, not -358, so the
    // step stays near the guess.
    gap = std::remainder(gap, 360.0);  // into (-180, 180]
    t += gap / kDegreesPerDay;
    if (std::fabs(gap) < 1e-7) break;
  }
  return t;
}

double SolarTerm::InstantOf(StandardDay day, int calendarYear) {
  const std::chrono::year y{calendarYear};
  return day == StandardDay::Dahan ? Instant(kDahanLongitude, y / January / 20)
                                   : Instant(kDongzhiLongitude, y / December / 21);
}

year_month_day SolarTerm::DateOf(StandardDay day, int year) {
  // Shift before flooring: an instant at 16:30 UTC is 00:30 the next day in UTC+8.
  const double local = InstantOf(day, year) + kChinaStandardTime;
  return year_month_day{sys_days{days{static_cast<int>(std::floor(local))}}};
}

const char* SolarTerm::Key(StandardDay day) { return day == StandardDay::Dahan ? "dahan" : "dongzhi"; }
const char* SolarTerm::Label(StandardDay day) { return day == StandardDay::Dahan ? "大寒" : "冬至"; }

}  // namespace quantities
