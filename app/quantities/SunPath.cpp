/*
 * Precomputes the sun's direction for each minute of a day's band, so that windows can share one
 * path. The constructor turns apparent solar time into UTC, asks the ephemeris for the
 * declination, and converts hour angle and latitude to a local direction. That direction is then
 * rotated by the north angle into the world frame.
 */
#include "quantities/SunPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "quantities/SolarEphemeris.h"

namespace quantities {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

double Wrap360(double degrees) {
  const double r = std::fmod(degrees, 360.0);
  return r < 0.0 ? r + 360.0 : r;
}

}  // namespace

double SunPath::WorldAngleOf(double bearing, double northAngle) { return Wrap360(bearing + northAngle); }

double SunPath::BearingOf(double worldX, double worldZ, double northAngle) {
  return Wrap360(std::atan2(worldX, worldZ) / kDeg - northAngle);
}

SunPath::SunPath(const SunPlace& place, const SunlightDay& day) : firstMinute_(day.firstMinute) {
  using namespace std::chrono;
  const double midnight = static_cast<double>(sys_days{day.date}.time_since_epoch().count());
  const double phi = place.latitude * kDeg;
  const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
  const double north = place.northAngle * kDeg;
  const double cosN = std::cos(north), sinN = std::sin(north);
  samples_.reserve(static_cast<size_t>(std::max(0, day.minutes())));
  for (int m = day.firstMinute; m < day.endMinute; ++m) {
    const double apparentMinutes = m + 0.5;
    // Apparent solar time = UTC + longitude / 15 h + equation of time.
    double utc = midnight + apparentMinutes / 1440.0 - place.longitude / 360.0;
    // The equation of time is needed to find the instant at which it is evaluated. It changes
    // slowly, so taking it at the uncorrected time and subtracting it once is enough.
    const SolarPlace sun = SolarEphemeris::At(utc - SolarEphemeris::At(utc).equationOfTime / 1440.0);
    const double delta = sun.declination * kDeg;
    const double hourAngle = (apparentMinutes / 60.0 - 12.0) * 15.0 * kDeg;
    // The hour angle is negative before noon, so the minus sign makes east positive in the
    // morning.
    const double east = -std::cos(delta) * std::sin(hourAngle);
    const double northward = std::sin(delta) * cosPhi - std::cos(delta) * std::cos(hourAngle) * sinPhi;
    const double up = std::sin(delta) * sinPhi + std::cos(delta) * std::cos(hourAngle) * cosPhi;
    SunSample s;
    // Rounding can push the sine just past 1, where asin would return NaN.
    s.altitude = std::asin(std::clamp(up, -1.0, 1.0)) / kDeg;
    s.bearing = Wrap360(std::atan2(east, northward) / kDeg);
    // A sun due north (east 0, northward 1) becomes x = sinN, z = cosN, which is the world angle
    // northAngle.
    s.x = east * cosN + northward * sinN;
    s.y = up;
    s.z = northward * cosN - east * sinN;
    samples_.push_back(s);
  }
}

}  // namespace quantities
