#include "quantities/SunLongitude.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace quantities {

double SunLongitude::Apparent(double julianDateTT) {
  const double d1 = ERFA_DJM0, d2 = julianDateTT - ERFA_DJM0;
  double heliocentric[2][3], barycentric[2][3];
  eraEpv00(d1, d2, heliocentric, barycentric);  // warns (returns 1) only outside 1900-2100
  // From the Earth to the sun as it was one light time ago.
  double toSun[3];
  const double lightTime = eraPm(heliocentric[0]) / ERFA_DC;  // days
  for (int i = 0; i < 3; ++i) {
    const double sunVelocity = barycentric[1][i] - heliocentric[1][i];
    toSun[i] = -heliocentric[0][i] - sunVelocity * lightTime;
  }
  double distance = 0.0, direction[3];
  eraPn(toSun, &distance, direction);
  double v[3];
  for (int i = 0; i < 3; ++i) v[i] = barycentric[1][i] / ERFA_DC;  // in units of c
  const double bm1 = std::sqrt(1.0 - eraPdp(v, v));
  double seen[3];
  eraAb(direction, v, distance, bm1, seen);
  double toEcliptic[3][3], ecliptic[3];
  eraEcm06(d1, d2, toEcliptic);
  eraRxp(toEcliptic, seen, ecliptic);
  double dpsi = 0.0, deps = 0.0;
  eraNut06a(d1, d2, &dpsi, &deps);
  const double degrees = (std::atan2(ecliptic[1], ecliptic[0]) + dpsi) * ERFA_DR2D;
  const double r = std::fmod(degrees, 360.0);
  return r < 0.0 ? r + 360.0 : r;
}

}  // namespace quantities
