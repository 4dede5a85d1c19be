#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "geo/CelestialCoordinates.h"
#include "support/VectorAsserts.h"

namespace {

using namespace std::chrono;
using CC = CelestialCoordinates;

constexpr double kLatitude = 30.460993;
constexpr double kLongitude = 114.40957;

sys_seconds Utc(int y, unsigned m, unsigned d, int h, int min, int s = 0) {
  return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
}

double Radians(double degrees) { return degrees * M_PI / 180.0; }

// The Astronomical Almanac's low-precision sun (about 0.01 degrees from 1950
// to 2050), written independently of the code under test: unit vector
// (east, north, up) of the sun at a place.
struct Enu {
  double e, n, u;
};

Enu AlmanacSun(double lonDeg, double latDeg, sys_seconds t) {
  const double n = duration<double, days::period>(t - CC::Epoch).count();
  const double L = 280.460 + 0.9856474 * n;
  const double g = Radians(357.528 + 0.9856003 * n);
  const double lambda = Radians(L + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g));
  const double eps = Radians(23.439 - 0.0000004 * n);
  const double alpha = std::atan2(std::cos(eps) * std::sin(lambda), std::cos(lambda));
  const double delta = std::asin(std::sin(eps) * std::sin(lambda));
  const double gmst = Radians(280.46061837 + 360.98564736629 * n);
  const double H = gmst + Radians(lonDeg) - alpha;
  const double lat = Radians(latDeg);
  // Hour-angle frame to east, north, up.
  const double e = -std::cos(delta) * std::sin(H);
  const double nn = std::sin(delta) * std::cos(lat) - std::cos(delta) * std::cos(H) * std::sin(lat);
  const double u = std::sin(delta) * std::sin(lat) + std::cos(delta) * std::cos(H) * std::cos(lat);
  return {e, nn, u};
}

double AltitudeOf(Enu v) { return std::asin(v.u) * 180.0 / M_PI; }

// Degrees between the scene direction of the code under test and an
// east-north-up direction (scene: east is -x, north is -z, up is +y).
double AngleBetween(engine::Vector3 scene, Enu v) {
  const double len = std::sqrt(double(scene.x) * scene.x + double(scene.y) * scene.y + double(scene.z) * scene.z);
  const double dot = (-scene.x * v.e + scene.y * v.u - scene.z * v.n) / len;
  return std::acos(std::clamp(dot, -1.0, 1.0)) * 180.0 / M_PI;
}

TEST(CelestialCoordinates, Mod2PiBringsAnglesIntoOneTurn) {
  const double tau = CC::TwoPi;
  const struct {
    double in, out;
  } cases[] = {
      {0.0, 0.0}, {1.0, 1.0}, {tau, 0.0}, {-0.5, tau - 0.5}, {7.0, 7.0 - tau}, {-7.0, 2 * tau - 7.0},
      {100 * tau + 1.0, 1.0}, {-3 * tau - 2.0, tau - 2.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(CC::Mod2Pi(c.in), c.out, 1e-9) << c.in;
  for (double x = -50.0; x <= 50.0; x += 0.37) {
    const double r = CC::Mod2Pi(x);
    EXPECT_GE(r, 0.0) << x;
    EXPECT_LT(r, tau) << x;
    EXPECT_NEAR(std::remainder(r - x, tau), 0.0, 1e-9) << x;
  }
}

TEST(CelestialCoordinates, TrueAnomalyAgreesWithKeplersEquation) {
  for (double e : {0.0, 0.0167, 0.05}) {
    for (double M = 0.0; M < CC::TwoPi; M += 0.25) {
      SCOPED_TRACE(testing::Message() << "e " << e << " M " << M);
      // Kepler's equation M = E - e sin E, solved by Newton's method.
      double E = M;
      for (int i = 0; i < 30; ++i) E -= (E - e * std::sin(E) - M) / (1 - e * std::cos(E));
      double exact = 2 * std::atan2(std::sqrt(1 + e) * std::sin(E / 2), std::sqrt(1 - e) * std::cos(E / 2));
      if (exact < 0) exact += 2 * M_PI;
      const double v = CC::TrueAnomaly(M, e);
      EXPECT_GE(v, 0.0);
      EXPECT_LT(v, CC::TwoPi);
      // The second-order eccentric anomaly is off by about e^3; a negative
      // angle is lifted by the single-precision turn, 1.7e-7 more than 2 pi.
      EXPECT_NEAR(v, exact, 4 * e * e * e + 2e-7);
    }
  }
}

TEST(CelestialCoordinates, SceneFrameHasNorthAlongMinusZAndEastAlongMinusX) {
  const struct {
    engine::Vector3 horizontal;  // altitude, azimuth, distance
    float scale;
    engine::Vector3 point;
  } cases[] = {
      {{0, 0, 1}, 1, {0, 0, -1}},       // north
      {{0, 90, 1}, 1, {-1, 0, 0}},      // east
      {{0, 180, 1}, 1, {0, 0, 1}},      // south
      {{0, 270, 1}, 1, {1, 0, 0}},      // west
      {{90, 123, 2}, 1.5f, {0, 3, 0}},  // zenith, at distance * scale
      {{-30, 180, 1}, 2, {0, -1, 1.7320508f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.horizontal.x << " / " << c.horizontal.y);
    testing_support::ExpectNear(CC::CalculateWorldCoordinates(c.horizontal, c.scale), c.point, 2e-6f);
  }
}

// Expected values from an independent evaluation of the same method with
// the same single-precision constants; the last one is before the epoch,
// the one at the epoch has d = T = 0.
TEST(CelestialCoordinates, SunPositionsMatchTheReferenceEvaluationExactly) {
  const struct {
    double lon, lat;
    float scale;
    sys_seconds t;
    engine::Vector3 horizontal, point;
  } cases[] = {
      {kLongitude, kLatitude, 1.0f, Utc(2019, 6, 21, 4, 20), {82.9524841f, 175.131897f, 1.01620924f},
       {-0.0105807297f, 1.00853157f, 0.124231294f}},
      {kLongitude, kLatitude, 1.0f, Utc(2019, 12, 22, 4, 20), {36.0996132f, 180.240356f, 0.983729661f},
       {0.00333432085f, 0.579604626f, 0.794840455f}},
      {kLongitude, kLatitude, 25.0f, Utc(2019, 6, 21, 16, 20), {-36.0960388f, 359.230804f, 1.01624274f},
       {0.275590897f, -14.9677448f, -20.5270309f}},
      {0.0, 0.0, 1.0f, Utc(2000, 1, 1, 12, 0), {66.9524841f, 178.049667f, 0.98330611f},
       {-0.0131013365f, 0.904819131f, 0.384735793f}},
      {-122.42, 37.77, 1.0f, Utc(2031, 9, 3, 23, 45, 30), {32.2312317f, 252.943054f, 1.00869906f},
       {0.81572932f, 0.53797698f, 0.250280291f}},
      {13.405, 52.52, 3.5f, Utc(1987, 4, 10, 19, 21), {-12.5981846f, 301.79184f, 1.00195491f},
       {2.90893817f, -0.764885485f, -1.80304456f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lat << ", " << c.lon << " at " << c.t.time_since_epoch().count());
    const engine::Vector3 h = CC::CalcHorizontalCoordinates(c.lon, c.lat, c.t);
    EXPECT_EQ(h, c.horizontal) << h.x << " " << h.y << " " << h.z;
    const engine::Vector3 p = CC::CalcSunPosition(c.lon, c.lat, c.scale, c.t);
    EXPECT_EQ(p, c.point) << p.x << " " << p.y << " " << p.z;
  }
}

TEST(CelestialCoordinates, TheDefaultPlaceThroughTheDay) {
  const struct {
    sys_seconds t;
    double altitude, azimuth;  // degrees, within 1
  } cases[] = {
      {Utc(2019, 6, 21, 4, 20), 83, 175},     // solar noon in June: high in the south
      {Utc(2019, 12, 22, 4, 20), 36, 180},    // solar noon in December
      {Utc(2019, 6, 21, 0, 0), 31.9, 79.8},   // morning: east
      {Utc(2019, 6, 21, 9, 0), 28.7, 281.8},  // afternoon: west
      {Utc(2019, 6, 21, 16, 20), -36, 359},   // midnight: below the northern horizon
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.t.time_since_epoch().count());
    const engine::Vector3 h = CC::CalcHorizontalCoordinates(kLongitude, kLatitude, c.t);
    EXPECT_NEAR(h.x, c.altitude, 1.0);
    EXPECT_NEAR(h.y, c.azimuth, 1.0);
    const engine::Vector3 p = CC::CalcSunPosition(kLongitude, kLatitude, 10.0f, c.t);
    EXPECT_EQ(p.y < 0, c.altitude < 0);  // below the horizon: below the origin
    if (c.azimuth > 45 && c.azimuth < 135) {
      EXPECT_LT(p.x, -1.0f);  // east is -x
    }
    if (c.azimuth > 225 && c.azimuth < 315) {
      EXPECT_GT(p.x, 1.0f);  // west is +x
    }
    EXPECT_NEAR(p.magnitude(), h.z * 10.0f, 1e-4f);
  }
}

// The elements are referred to the fixed J2000 equinox while the sidereal
// time runs against the equinox of date, so the two drift apart by the
// precession (about 0.014 degrees a year) plus the rounded sidereal rate
// (0.0034 a year): the tolerance grows with the distance from 2000.
TEST(CelestialCoordinates, AgreesWithTheAlmanacSunOverPlacesAndYears) {
  const struct {
    double lon, lat;
  } places[] = {{kLongitude, kLatitude}, {0, 0}, {13.405, 52.52}, {-70.6, -33.45}, {151.2, -33.87}, {-150, 70}};
  for (const auto& place : places) {
    for (int y = 1990; y <= 2040; y += 5) {
      const double tolerance = 0.04 + 0.018 * std::abs(y - 2000);
      for (unsigned m = 1; m <= 12; m += 2) {
        for (int h = 0; h < 24; h += 5) {
          SCOPED_TRACE(testing::Message() << place.lat << ", " << place.lon << " " << y << "-" << m << " " << h << "h");
          const sys_seconds t = Utc(y, m, 9, h, 17);
          const Enu want = AlmanacSun(place.lon, place.lat, t);
          const engine::Vector3 got = CC::CalcSunPosition(place.lon, place.lat, 1.0f, t);
          EXPECT_LT(AngleBetween(got, want), tolerance);
          if (std::fabs(AltitudeOf(want)) > tolerance) {
            EXPECT_EQ(got.y < 0, AltitudeOf(want) < 0);
          }
        }
      }
    }
  }
}

TEST(CelestialCoordinates, DistanceFollowsTheEarthsOrbit) {
  double nearest = 10, farthest = 0;
  for (int d = 0; d < 366; d += 3) {
    const sys_seconds t = sys_days{year{2024} / 1 / 1} + days{d};
    const float dis = 7.0f;
    const engine::Vector3 p = CC::CalcSunPosition(kLongitude, kLatitude, dis, t);
    const double r = p.magnitude() / dis;
    nearest = std::min(nearest, r);
    farthest = std::max(farthest, r);
  }
  EXPECT_NEAR(nearest, 0.9833, 0.0005);   // early January
  EXPECT_NEAR(farthest, 1.0167, 0.0005);  // early July
}

// Around local noon the sun crosses due south, where rounding carries the
// arguments of asin and acos a hair past 1; the azimuth must stay a number.
TEST(CelestialCoordinates, NoNotANumberWhereTheSunCrossesTheMeridian) {
  for (double lat : {0.0, 10.0, kLatitude, 45.0, 60.0, -33.9}) {
    for (int week = 0; week < 52; week += 3) {
      const sys_seconds t = Utc(2019, 1, 1, 4, 20) + days{7 * week};
      // Bisect the longitude at which the azimuth passes 180 (or 0 south of
      // the sun), so the hour angle comes within rounding of zero.
      auto azimuth = [&](double lon) { return CC::CalcHorizontalCoordinates(lon, lat, t).y; };
      double lo = 95.0, hi = 135.0;
      const bool loWest = azimuth(lo) >= 180;
      for (int i = 0; i < 80; ++i) {
        const double mid = 0.5 * (lo + hi);
        const engine::Vector3 h = CC::CalcHorizontalCoordinates(mid, lat, t);
        ASSERT_TRUE(std::isfinite(h.x) && std::isfinite(h.y)) << "lat " << lat << " week " << week << " lon " << mid;
        const engine::Vector3 p = CC::CalcSunPosition(mid, lat, 1.0f, t);
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        ((h.y >= 180) == loWest ? lo : hi) = mid;
      }
    }
  }
}

TEST(CelestialCoordinates, FractionsOfASecondCount) {
  const sys_seconds t = Utc(2019, 6, 21, 0, 0);
  const engine::Vector3 whole = CC::CalcHorizontalCoordinates(kLongitude, kLatitude, t);
  const engine::Vector3 later = CC::CalcHorizontalCoordinates(kLongitude, kLatitude, t + milliseconds{500});
  // The sun moves about 0.002 degrees in half a second.
  EXPECT_NE(whole, later);
  EXPECT_NEAR(later.y, whole.y, 0.01);
}

}  // namespace

// Places come from layout files made elsewhere: anything that is not a
// place on Earth is told apart, and asking for its sun ends at once.
TEST(CelestialCoordinates, OnlyPlacesOnEarthArePlaces) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double lon, lat;
    bool place;
  } cases[] = {{kLongitude, kLatitude, true}, {180, 90, true},   {-180, -90, true},   {180.001, 0, false},
               {0, -90.5, false},             {1e30, 0, false},  {inf, 0, false},     {-inf, 0, false},
               {nan, 0, false},               {0, nan, false},   {0, inf, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(CC::IsPlace(c.lon, c.lat), c.place) << c.lon << ", " << c.lat;
    if (c.place) continue;
    // Returns: bringing the sidereal time into range once looped for ever here.
    const engine::Vector3 h = CC::CalcHorizontalCoordinates(c.lon, c.lat, Utc(2019, 6, 21, 4, 20));
    if (!std::isfinite(c.lon)) EXPECT_TRUE(std::isnan(h.y)) << c.lon;
  }
}
