#pragma once
// The sun's apparent geocentric longitude, referred to the true equinox of
// date, to a few milliarcseconds from 1900 to 2100 (one second of time is
// 0.04" of the sun's motion), by ERFA: the Earth's barycentric and
// heliocentric position and velocity (epv00), the sun one light time ago,
// the annual aberration, the IAU 2006 ecliptic of date and the IAU 2000A
// nutation in longitude. Stateless.

namespace quantities {

class SunLongitude {
 public:
  // Degrees in [0, 360) at an instant given as a Julian date in
  // terrestrial time (TT).
  static double Apparent(double julianDateTT);
};

}  // namespace quantities
