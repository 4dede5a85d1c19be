#pragma once
// Where the sun stands for a place and an instant, and the matching point of
// the 3D scene. Built on JPL's Keplerian elements of the Earth-Moon
// barycentre (mean elements at J2000, rates per Julian century): the sun's
// geocentric position is the negative of the Earth's heliocentric one, turned
// from ecliptic to equatorial coordinates, then with Meeus' mean sidereal
// time to altitude and azimuth. The elements keep the J2000 equinox while
// the sidereal time follows the equinox of date, so the direction is off by
// about 0.017 degrees per year away from 2000 (0.35 degrees in 2020):
// plenty for lighting a room model.
//
// Scene frame of the result: y up, north (azimuth 0) along -z, east along
// -x, south along +z, west along +x; a sun below the horizon has y < 0.
//
// The constants are the single-precision values of the published ones; the
// last digits of every result depend on them, so they stay as they are.
// Stateless; no allocation.

#include <chrono>

#include "engine/Vector3.h"

class CelestialCoordinates {
 public:
  static constexpr double k = 0.01745329238474369;   // degrees to radians
  static constexpr double K = 57.295780181884766;    // radians to degrees
  static constexpr double TwoPi = 6.2831854820251465;
  static constexpr float Pi = 3.1415927f;           // of the world conversion

  // 2000-01-01 12:00:00 UTC.
  static constexpr std::chrono::sys_seconds Epoch =
      std::chrono::sys_days{std::chrono::year{2000} / 1 / 1} + std::chrono::hours{12};

  // The sun's scene point at about `dis` from the origin (the distance in AU
  // times `dis`) for a place (degrees east, degrees north) at a UTC instant
  // (system_clock counts UTC; finer than 100 ns is dropped).
  static engine::Vector3 CalcSunPosition(double _longitude, double _latitude, float dis,
                                         std::chrono::system_clock::time_point dateTime);

  // The sun's horizontal coordinates: x = altitude (degrees above the
  // horizon), y = azimuth (degrees from north through east), z = distance (AU).
  static engine::Vector3 CalcHorizontalCoordinates(double _longitude, double _latitude,
                                                   std::chrono::system_clock::time_point dateTime);

  // Whether (degrees east, degrees north) is a place on Earth: both finite,
  // the longitude within -180..180 and the latitude within -90..90. Callers
  // refuse anything else before asking where the sun stands; for such
  // input the results are not a number (never a hang).
  static bool IsPlace(double _longitude, double _latitude);

  // An angle in radians brought into [0, TwoPi).
  static double Mod2Pi(double _angle);
  // True anomaly in [0, TwoPi) of mean anomaly M (radians) and eccentricity e,
  // through the second-order eccentric anomaly.
  static double TrueAnomaly(double M, double e);
  // Horizontal coordinates (as above) to a scene point at distance*scale.
  static engine::Vector3 CalculateWorldCoordinates(engine::Vector3 horiCoord, float scale);
};
