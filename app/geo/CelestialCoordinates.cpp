#include "geo/CelestialCoordinates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ratio>

namespace {

// Earth-Moon barycentre: value at J2000 and rate per Julian century.
constexpr double kSemiMajorAxis = 1.0000001192092896;  // AU
constexpr double kSemiMajorAxisRate = -5.000000058430487e-08;
constexpr double kEccentricity = 0.016710219904780388;
constexpr double kEccentricityRate = -3.8040001527406275e-05;
constexpr double kPerihelionLongitude = 102.94718933105469;  // degrees
constexpr double kPerihelionLongitudeRate = 1198.280029296875;  // arc seconds
constexpr double kMeanLongitude = 100.46434783935547;  // degrees
constexpr double kMeanLongitudeRate = 129597744.0;     // arc seconds

// Obliquity of the ecliptic, 23.439281 degrees.
constexpr double kCosObliquity = 0.9174821294152371;
constexpr double kSinObliquity = 0.39777700059666854;

// Mean sidereal time at Greenwich, degrees.
constexpr double kSiderealAtEpoch = 280.46063232421875;
constexpr double kSiderealPerDay = 360.98565673828125;
constexpr double kSiderealT2 = 0.0003879329888150096;
constexpr double kSiderealT3Divisor = -38710000.0;

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;  // 100 ns
constexpr double kTicksPerDay = 864000000000.0;

// Rounding can carry the argument of asin/acos a hair past +-1 (the sun at
// the zenith, or due north or south); that is the end of the range, not NaN.
double Clamp1(double x) { return std::clamp(x, -1.0, 1.0); }

float SinF(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float CosF(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }

// Brings degrees into (0, 360] when positive, else into [0, 360): what
// subtracting (or adding) 360 until the value is in range gives, in one step.
// Each of those subtractions is exact for any |theta| below 2^55 (360 is a
// multiple of the spacing of doubles there), and so is fmod, so both give
// the same bits; the loop would never end on a huge or infinite value.
double IntoOneTurn(double theta) {
  if (!std::isfinite(theta)) return std::numeric_limits<double>::quiet_NaN();
  if (theta > 0) {
    const double r = std::fmod(theta, 360.0);
    return r == 0.0 ? 360.0 : r;
  }
  if (theta >= -360.0) return theta < 0 ? theta + 360.0 : theta;
  const double r = std::fmod(theta, 360.0);
  return r < 0 ? r + 360.0 : 0.0;
}

}  // namespace

bool CelestialCoordinates::IsPlace(double _longitude, double _latitude) {
  return std::isfinite(_longitude) && std::isfinite(_latitude) && std::abs(_longitude) <= 180.0 &&
         std::abs(_latitude) <= 90.0;
}

// The floor is taken of the quotient rounded to float, which can round up to the next whole turn:
// 2.99999999 turns become 3, the remainder comes out slightly negative, and the added turn repairs
// it. For -1 rad the floor is -1 and the result about 5.283.
double CelestialCoordinates::Mod2Pi(double _angle) {
  const double b = _angle / TwoPi;
  const float f = std::floor(static_cast<float>(b));
  double r = (b - f) * TwoPi;
  if (r < 0) r += TwoPi;
  return r;
}

double CelestialCoordinates::TrueAnomaly(double M, double e) {
  const double E = M + e * std::sin(M) * (1.0 + e * std::cos(M));
  // Needs e below 1. For E past half a turn the tangent is negative and atan lands in the negative
  // half: M = 4.0 with e = 0.0167 gives about -2.308, and the added turn makes it 3.975.
  double v = 2.0 * std::atan(std::sqrt((1.0 + e) / (1.0 - e)) * std::tan(E / 2.0));
  if (v < 0) v += TwoPi;
  return v;
}

engine::Vector3 CelestialCoordinates::CalcHorizontalCoordinates(double _longitude, double _latitude,
                                                                std::chrono::system_clock::time_point dateTime) {
  const Ticks ticks = std::chrono::floor<Ticks>(dateTime) - std::chrono::time_point_cast<Ticks>(Epoch);
  const double d = static_cast<double>(ticks.count()) / kTicksPerDay;
  const double T = d / 36525.0;

  // The Earth's elements at T.
  const double a = T * kSemiMajorAxisRate + kSemiMajorAxis;
  const double e = T * kEccentricityRate + kEccentricity;
  const double perihelion = ((T * kPerihelionLongitudeRate) / 3600.0 + kPerihelionLongitude) * k;
  const double L = Mod2Pi(((T * kMeanLongitudeRate) / 3600.0 + kMeanLongitude) * k);

  const double M = Mod2Pi(L - perihelion);
  const double v = TrueAnomaly(M, e);
  const double r = a * (1.0 - e * e) / (1.0 + e * std::cos(v));

  // The sun seen from the Earth, ecliptic then equatorial.
  const double x = -(r * std::cos(perihelion + v));
  const double y = -(r * std::sin(perihelion + v));
  const double z = 0.0;
  const double xq = x;
  const double yq = y * kCosObliquity - z * kSinObliquity;
  const double zq = z * kCosObliquity + y * kSinObliquity;

  const double rightAscension = Mod2Pi(std::atan2(yq, xq));
  const double declination = std::atan(zq / std::sqrt(xq * xq + yq * yq));
  const double distance = std::sqrt(xq * xq + yq * yq + zq * zq);

  // Local sidereal time, degrees.
  double theta = d * kSiderealPerDay + kSiderealAtEpoch + T * (T * kSiderealT2) + T * T * T / kSiderealT3Divisor +
                 _longitude;
  theta = IntoOneTurn(theta);

  double H = theta - rightAscension * K;
  if (H < 0) H += 360;

  const double latR = _latitude * k;
  const double decR = (declination * K) * k;
  const double hourR = H * k;

  const double h = std::asin(Clamp1(std::sin(decR) * std::sin(latR) + std::cos(decR) * std::cos(latR) * std::cos(hourR)));
  const double A = std::acos(Clamp1((std::sin(decR) - std::sin(h) * std::sin(latR)) / (std::cos(h) * std::cos(latR))));
  const double azimuth = std::sin(hourR) > 0 ? 360.0 - A * K : A * K;

  return {static_cast<float>(h * K), static_cast<float>(azimuth), static_cast<float>(distance)};
}

engine::Vector3 CelestialCoordinates::CalcSunPosition(double _longitude, double _latitude, float dis,
                                                      std::chrono::system_clock::time_point dateTime) {
  return CalculateWorldCoordinates(CalcHorizontalCoordinates(_longitude, _latitude, dateTime), dis);
}

engine::Vector3 CelestialCoordinates::CalculateWorldCoordinates(engine::Vector3 horiCoord, float scale) {
  const float R = horiCoord.z * scale;
  const float hr = horiCoord.x * Pi / 180.0f;
  // Azimuth 90 gives 180 degrees here, hence cosine -1 and east along -x. With altitude 30 and R =
  // 100 the point is about (-86.6, 50, 0).
  const float tr = (270.0f - horiCoord.y) * Pi / 180.0f;
  return {R * CosF(hr) * CosF(tr), R * SinF(hr), R * CosF(hr) * SinF(tr)};
}
