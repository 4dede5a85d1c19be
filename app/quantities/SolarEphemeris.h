#pragma once
// The sun's apparent place of date for sunlight hours and solar terms, by
// the low-precision formulas of Meeus' Astronomical Algorithms (chapters
// 25 and 28) with the planetary and lunar terms of his earlier Formulae for
// Calculators: about 0.002 degrees in longitude, seconds in the equation of
// time. Unlike the 3D view's sun, which keeps the J2000 equinox, this
// follows the equinox of date, as solar terms and apparent solar time need.
// Stateless; pure arithmetic.

#include <chrono>

namespace quantities {

struct SolarPlace {
  double apparentLongitude = 0.0;  // degrees, [0, 360), equinox of date
  double declination = 0.0;        // degrees
  double equationOfTime = 0.0;     // minutes: apparent minus mean solar time
};

class SolarEphemeris {
 public:
  // Days since the Unix epoch for a UTC instant.
  static double UnixDays(std::chrono::system_clock::time_point utc);
  // At an instant given as days since the Unix epoch (UTC).
  static SolarPlace At(double unixDaysUtc);
};

}  // namespace quantities
