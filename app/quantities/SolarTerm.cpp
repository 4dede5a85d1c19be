/*
 * Finds when the sun reaches a given apparent longitude and turns that instant into a calendar
 * date. The steps build on each other: InstantTT solves in terrestrial time, Instant converts to
 * UTC days, InstantOf supplies the longitude and first guess, and DateOf shifts to UTC+8.
 */
#include "quantities/SolarTerm.h"

#include <cmath>

#include "quantities/DeltaT.h"
#include "quantities/SunLongitude.h"

namespace quantities {
namespace {

using namespace std::chrono;

constexpr double kChinaStandardTime = 8.0 / 24.0;  // days ahead of UTC
constexpr double kDegreesPerDay = 360.0 / 365.2422;
constexpr double kUnixEpochJd = 2440587.5;

}  // namespace

double SolarTerm::InstantTT(double longitude, year_month_day guess) {
  double jd = static_cast<double>(sys_days{guess}.time_since_epoch().count()) + kUnixEpochJd;
  // Each step divides the remaining angle by the sun's mean daily motion, about 0.9856 degrees: a
  // gap of 1 degree moves jd by about 1.0146 days. Ten steps are the limit if the gap does not
  // close sooner.
  for (int i = 0; i < 10; ++i) {
    const double gap = std::remainder(longitude - SunLongitude::Apparent(jd), 360.0);  // into (-180, 180]
    jd += gap / kDegreesPerDay;
    if (std::fabs(gap) < 1e-8) break;  // a millisecond
  }
  return jd;
}

double SolarTerm::Instant(double longitude, year_month_day guess) {
  const double tt = InstantTT(longitude, guess);
  return tt - DeltaT::Seconds(tt) / 86400.0 - kUnixEpochJd;
}

double SolarTerm::InstantOf(StandardDay day, int calendarYear) {
  const std::chrono::year y{calendarYear};
  return day == StandardDay::Dahan ? Instant(kDahanLongitude, y / January / 20)
                                   : Instant(kDongzhiLongitude, y / December / 21);
}

year_month_day SolarTerm::DateOf(StandardDay day, int year) {
  // The shift must come before the floor: 20000.75 in UTC becomes 20001.08, which is the next day
  // in China. The floor also keeps dates before 1970 right, where a plain cast would round -0.5 up
  // to day 0.
  const double local = InstantOf(day, year) + kChinaStandardTime;
  return year_month_day{sys_days{days{static_cast<int>(std::floor(local))}}};
}

const char* SolarTerm::Key(StandardDay day) { return day == StandardDay::Dahan ? "dahan" : "dongzhi"; }
const char* SolarTerm::Label(StandardDay day) { return day == StandardDay::Dahan ? "大寒" : "冬至"; }

}  // namespace quantities
