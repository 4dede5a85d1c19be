/*
 * Evaluates polynomial and periodic series in time to get the sun's longitude, declination and
 * equation of time. At builds them in sequence: mean longitude and anomaly, corrections to the
 * apparent longitude, the obliquity, then declination and equation of time from these. Angles are
 * held in degrees and converted with kDeg for the trigonometric calls.
 */
#include "quantities/SolarEphemeris.h"

#include <cmath>
#include <numbers>

namespace quantities {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kUnixEpochJd = 2440587.5;
constexpr double kJ2000 = 2451545.0;
constexpr double kDeltaTDays = 69.0 / 86400.0;  // terrestrial minus universal time, about 69 s in the 2020s

double Wrap360(double degrees) {
  // fmod keeps the dividend's sign, so -30 stays -30 and needs the added turn to become 330.
  const double r = std::fmod(degrees, 360.0);
  return r < 0.0 ? r + 360.0 : r;
}

}  // namespace

double SolarEphemeris::UnixDays(std::chrono::system_clock::time_point utc) {
  return std::chrono::duration<double, std::ratio<86400>>(utc.time_since_epoch()).count();
}

SolarPlace SolarEphemeris::At(double unixDaysUtc) {
  // Julian centuries since J2000 on the terrestrial scale. Unix day 10957.5, noon on 1 January
  // 2000, gives almost exactly 0.
  const double T = (unixDaysUtc + kUnixEpochJd + kDeltaTDays - kJ2000) / 36525.0;
  const double L0 = Wrap360(280.46646 + T * (36000.76983 + T * 0.0003032));  // mean longitude
  const double M = Wrap360(357.52911 + T * (35999.05029 - T * 0.0001537));   // mean anomaly
  const double e = 0.016708634 - T * (0.000042037 + T * 0.0000001267);
  const double Mr = M * kDeg;
  const double C = (1.914602 - T * (0.004817 + T * 0.000014)) * std::sin(Mr) +
                   (0.019993 - T * 0.000101) * std::sin(2 * Mr) + 0.000289 * std::sin(3 * Mr);
  // Perturbations by Venus, Jupiter and the Moon, and a long-period term
  // (Meeus, Astronomical Formulae for Calculators, centuries from 1900).
  const double T1900 = T + 1.0;
  // These series count centuries from 1900, one Julian century before J2000, hence the shift of T
  // by 1.
  const double A = (153.23 + 22518.7541 * T1900) * kDeg, B = (216.57 + 45037.5082 * T1900) * kDeg;
  const double Cj = (312.69 + 32964.3577 * T1900) * kDeg, D = (350.74 + 445267.1142 * T1900) * kDeg;
  const double E1 = (231.19 + 20.20 * T1900) * kDeg;
  const double perturbation = 0.00134 * std::cos(A) + 0.00154 * std::cos(B) + 0.00200 * std::cos(Cj) +
                              0.00179 * std::sin(D) + 0.00178 * std::sin(E1);
  const double omega = (125.04 - 1934.136 * T) * kDeg;
  // True longitude, then nutation and aberration.
  const double lambda = Wrap360(L0 + C + perturbation - 0.00569 - 0.00478 * std::sin(omega));
  // Degrees, arcminutes and arcseconds nested into degrees; the T terms are in arcseconds.
  const double eps0 = 23.0 + (26.0 + (21.448 - T * (46.8150 + T * (0.00059 - T * 0.001813))) / 60.0) / 60.0;
  const double eps = (eps0 + 0.00256 * std::cos(omega)) * kDeg;

  SolarPlace place;
  place.apparentLongitude = lambda;
  place.declination = std::asin(std::sin(eps) * std::sin(lambda * kDeg)) / kDeg;
  const double y = std::pow(std::tan(eps / 2.0), 2);
  const double L0r = L0 * kDeg;
  const double E = y * std::sin(2 * L0r) - 2 * e * std::sin(Mr) + 4 * e * y * std::sin(Mr) * std::cos(2 * L0r) -
                   0.5 * y * y * std::sin(4 * L0r) - 1.25 * e * e * std::sin(2 * Mr);
  // E is in radians; the sky turns one degree in 4 minutes (1440 / 360).
  place.equationOfTime = E / kDeg * 4.0;
  return place;
}

}  // namespace quantities
