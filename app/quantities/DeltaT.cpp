/*
 * Picks one of three sources by date. Before 1972 a polynomial in the decimal year answers; inside
 * the leap second table the answer is a fixed offset plus the whole seconds in force; after the
 * table a straight line leads to the polynomial's value for 2050, and from there the polynomial
 * takes over again.
 */
#include "quantities/DeltaT.h"

#include <iterator>

namespace quantities {
namespace {

// Julian date (0h UTC) from which TAI - UTC has the given whole seconds.
struct LeapStep {
  double julianDate;
  int taiMinusUtc;
};

// Must stay in ascending order: the lookup keeps the last entry whose date is not after the
// instant.
constexpr LeapStep kLeapSteps[] = {
    {2441317.5, 10},  // 1972-01-01
    {2441499.5, 11},  // 1972-07-01
    {2441683.5, 12},  // 1973-01-01
    {2442048.5, 13},  // 1974-01-01
    {2442413.5, 14},  // 1975-01-01
    {2442778.5, 15},  // 1976-01-01
    {2443144.5, 16},  // 1977-01-01
    {2443509.5, 17},  // 1978-01-01
    {2443874.5, 18},  // 1979-01-01
    {2444239.5, 19},  // 1980-01-01
    {2444786.5, 20},  // 1981-07-01
    {2445151.5, 21},  // 1982-07-01
    {2445516.5, 22},  // 1983-07-01
    {2446247.5, 23},  // 1985-07-01
    {2447161.5, 24},  // 1988-01-01
    {2447892.5, 25},  // 1990-01-01
    {2448257.5, 26},  // 1991-01-01
    {2448804.5, 27},  // 1992-07-01
    {2449169.5, 28},  // 1993-07-01
    {2449534.5, 29},  // 1994-07-01
    {2450083.5, 30},  // 1996-01-01
    {2450630.5, 31},  // 1997-07-01
    {2451179.5, 32},  // 1999-01-01
    {2453736.5, 33},  // 2006-01-01
    {2454832.5, 34},  // 2009-01-01
    {2456109.5, 35},  // 2012-07-01
    {2457204.5, 36},  // 2015-07-01
    {2457754.5, 37},  // 2017-01-01
};
constexpr double kTtMinusTai = 32.184;
constexpr double kLeapTableEnds = 2461406.5;  // 2027-01-01: no leap second announced before it
constexpr double kJ2000 = 2451545.0;

double LongTerm(double year) {
  const double u = (year - 1820.0) / 100.0;
  return -20.0 + 32.0 * u * u;
}

// Observed ΔT before 1972 and predicted after the table.
double Polynomial(double y) {
  if (y < 1900.0) return LongTerm(y);
  if (y < 1920.0) {
    const double t = y - 1900.0;
    return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - t * 0.000197)));
  }
  if (y < 1941.0) {
    const double t = y - 1920.0;
    return 21.20 + t * (0.84493 + t * (-0.076100 + t * 0.0020936));
  }
  if (y < 1961.0) {
    const double t = y - 1950.0;
    return 29.07 + 0.407 * t - t * t / 233.0 + t * t * t / 2547.0;
  }
  if (y < 1986.0) {  // used up to 1972, where the leap seconds take over
    const double t = y - 1975.0;
    return 45.45 + 1.067 * t - t * t / 260.0 - t * t * t / 718.0;
  }
  // The prediction from 2050.
  if (y < 2150.0) return -20.0 + 32.0 * ((y - 1820.0) / 100.0) * ((y - 1820.0) / 100.0) - 0.5628 * (2150.0 - y);
  // At 2150 the 0.5628 term above reaches zero, so both formulas give 328.48 s and the curve has
  // no step there.
  return LongTerm(y);
}

}  // namespace

double DeltaT::Seconds(double jd) {
  const double year = 2000.0 + (jd - kJ2000) / 365.25;
  if (jd < kLeapSteps[0].julianDate) return Polynomial(year);
  if (jd < kLeapTableEnds) {
    int leap = kLeapSteps[0].taiMinusUtc;
    for (const LeapStep& s : kLeapSteps) {
      // No early exit, so the latest matching step stands: 2451545.0 passes the 1999 entry but not
      // the 2006 one, giving 32 and a result of 64.184 s.
      if (jd >= s.julianDate) leap = s.taiMinusUtc;
    }
    return kTtMinusTai + leap;
  }
  // From the last known offset to the prediction of 2050, then the prediction.
  const double last = kTtMinusTai + std::prev(std::end(kLeapSteps))->taiMinusUtc;
  constexpr double k2050 = 2469807.5;  // 2050-01-01
  if (jd < k2050) {
    const double at2050 = Polynomial(2050.0);
    // Runs from 69.184 s at the table's end to 93 s in 2050; halfway between the two dates it
    // gives about 81.1 s.
    return last + (at2050 - last) * (jd - kLeapTableEnds) / (k2050 - kLeapTableEnds);
  }
  return Polynomial(year);
}

}  // namespace quantities
