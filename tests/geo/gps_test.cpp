#include <gtest/gtest.h>

#include <cmath>

#include "geo/GPS.h"

namespace {

struct Point {
  double lat;
  double lon;
};

// Metres between two nearby points (equirectangular, plenty for a few km).
double Metres(Point p, GPS::Coord q) {
  constexpr double kMetresPerDegree = 111195.0;
  const double dLat = (q.lat - p.lat) * kMetresPerDegree;
  const double dLon = (q.lon - p.lon) * kMetresPerDegree * std::cos(p.lat * M_PI / 180.0);
  return std::hypot(dLat, dLon);
}

TEST(GPS, CoordTakesTheLatitudeFirstAndStoresTheLongitudeFirst) {
  const GPS::Coord c(30.5, 114.4);
  EXPECT_EQ(c.lat, 30.5);
  EXPECT_EQ(c.lon, 114.4);
  const GPS::Coord shifted = GPS::gps84_To_Gcj02(30.5, 114.4);
  EXPECT_NEAR(shifted.lat, 30.5, 0.01);
  EXPECT_NEAR(shifted.lon, 114.4, 0.01);
}

TEST(GPS, PointsOutsideTheBoxOfChinaPassUnchanged) {
  const Point outside[] = {
      {48.85, 2.35},           // Paris
      {-33.87, 151.21},        // Sydney
      {55.82711, 100.0},       // just north of the box
      {0.82929, 100.0},        // just south
      {30.0, 72.00399},        // just west
      {30.0, 137.83471},       // just east
      {40.0, -116.0},          // the western hemisphere, lon - 105 far off
  };
  for (const Point& p : outside) {
    SCOPED_TRACE(testing::Message() << p.lat << ", " << p.lon);
    EXPECT_TRUE(GPS::outOfChina(p.lat, p.lon));
    for (GPS::Coord c : {GPS::gps84_To_Gcj02(p.lat, p.lon), GPS::transform(p.lat, p.lon),
                         GPS::gcj_To_Gps84(p.lat, p.lon)}) {
      EXPECT_EQ(c.lat, p.lat);
      EXPECT_EQ(c.lon, p.lon);
    }
  }
}

TEST(GPS, TheBoxLimitsAreInsideAndShiftedByAFewHundredMetres) {
  const Point limits[] = {
      {55.8271, 100.0}, {0.8293, 100.0}, {30.0, 72.004}, {30.0, 137.8347}, {30.460993, 114.40957},
  };
  for (const Point& p : limits) {
    SCOPED_TRACE(testing::Message() << p.lat << ", " << p.lon);
    EXPECT_FALSE(GPS::outOfChina(p.lat, p.lon));
    const GPS::Coord c = GPS::gps84_To_Gcj02(p.lat, p.lon);
    const double shift = Metres(p, c);
    EXPECT_GT(shift, 20.0);
    EXPECT_LT(shift, 1500.0);
  }
}

// Expected values come from an independent evaluation that takes every
// sine, cosine, square root and atan2 in single precision, the product
// 320*sin in single precision and the BD-09 angle rounded to float. An
// all-double evaluation misses them by 1e-11 to 1e-9 degrees for GCJ-02 and
// about 1e-6 for BD-09, so they pin the precision of each step, not just the
// formulas.
TEST(GPS, ConversionsMatchTheSinglePrecisionEvaluationToTheLastDigit) {
  struct Case {
    Point in;
    GPS::Coord gcj, wgs, bd, bdToGcj, bdToWgs;  // Coord(lat, lon)
  };
  // The case on the southern limit leaves the box on its way back from
  // BD-09, so its WGS-84 result is its GCJ-02 one.
  const Case cases[] = {
      {{30.460993, 114.40957},
       {30.458673718523539, 114.4151006145576},
       {30.463312281476458, 114.4040393854424},
       {30.467093959547149, 114.41606680859981},
       {30.454885341287916, 114.4030791641365},
       {30.457205034532159, 114.39754469204323}},
      {{39.9087, 116.3975},
       {39.910103499556193, 116.40374357323121},
       {39.907296500443813, 116.39125642676878},
       {39.914807297091869, 116.40395383015073},
       {39.902583586238194, 116.39105429874728},
       {39.901182645509856, 116.38481387408575}},
      {{55.8271, 100.0},
       {55.828330763111794, 100.00248062133099},
       {55.825869236888209, 99.997519378669011},
       {55.833392820816769, 100.00631934065655},
       {55.820802207345885, 99.993674765843991},
       {55.819588058037553, 99.991228357847774}},
      {{0.8293, 100.0},
       {0.83018553333964884, 100.00065554865645},
       {0.82841446666035123, 99.999344451343546},
       {0.83560011465847439, 100.00651176890072},
       {0.82299988583445105, 99.993491228054381},
       {0.82299988583445105, 99.993491228054381}},
      {{30.0, 137.8347},
       {29.997672268994616, 137.83915010667008},
       {30.002327731005384, 137.83024989332992},
       {30.006360129712242, 137.84112418109149},
       {29.993644795164514, 137.82827948046824},
       {29.995960624995874, 137.82380975864959}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.lat << ", " << c.in.lon);
    const struct {
      const char* name;
      GPS::Coord got, want;
    } results[] = {
        {"gps84_To_Gcj02", GPS::gps84_To_Gcj02(c.in.lat, c.in.lon), c.gcj},
        {"gcj_To_Gps84", GPS::gcj_To_Gps84(c.in.lat, c.in.lon), c.wgs},
        {"gcj02_To_Bd09", GPS::gcj02_To_Bd09(c.in.lat, c.in.lon), c.bd},
        {"bd09_To_Gcj02", GPS::bd09_To_Gcj02(c.in.lat, c.in.lon), c.bdToGcj},
        {"bd09_To_Gps84", GPS::bd09_To_Gps84(c.in.lat, c.in.lon), c.bdToWgs},
    };
    for (const auto& r : results) {
      EXPECT_EQ(r.got.lat, r.want.lat) << r.name;
      EXPECT_EQ(r.got.lon, r.want.lon) << r.name;
    }
  }
}

TEST(GPS, TheInversesComeBackWithinAFewMetres) {
  for (double lat = 1.0; lat <= 55.0; lat += 3.0) {
    for (double lon = 73.0; lon <= 137.0; lon += 4.0) {
      SCOPED_TRACE(testing::Message() << lat << ", " << lon);
      const GPS::Coord gcj = GPS::gps84_To_Gcj02(lat, lon);
      const GPS::Coord back = GPS::gcj_To_Gps84(gcj.lat, gcj.lon);
      EXPECT_LT(Metres({lat, lon}, back), 10.0);
      // Not exact: the inverse is a single step.
      EXPECT_GT(Metres({lat, lon}, gcj), 20.0);

      const GPS::Coord bd = GPS::gcj02_To_Bd09(gcj.lat, gcj.lon);
      // BD-09 lies roughly 0.006 north and 0.0065 east of GCJ-02.
      EXPECT_NEAR(bd.lat - gcj.lat, 0.006, 0.004);
      EXPECT_NEAR(bd.lon - gcj.lon, 0.0065, 0.004);
      const GPS::Coord bdBack = GPS::bd09_To_Gcj02(bd.lat, bd.lon);
      // The float angle limits the pair to about a metre.
      EXPECT_LT(Metres({gcj.lat, gcj.lon}, bdBack), 2.0);
      EXPECT_LT(Metres({lat, lon}, GPS::bd09_To_Gps84(bd.lat, bd.lon)), 12.0);
    }
  }
}

}  // namespace
