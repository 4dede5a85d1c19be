/*
 * Shifts coordinates between the three datums with closed formulas. The forward step to GCJ-02
 * evaluates two offset series in metres and divides them by the local radii of the ellipsoid to
 * get degrees; the way back subtracts the offset found at the shifted point. BD-09 is reached by a
 * small change of radius and angle in polar form plus a constant shift, and bd09_To_Gps84 chains
 * the two inverse steps.
 */
#include "geo/GPS.h"

#include <cmath>

namespace {

// Single-precision elementary functions: the argument rounded to float, the
// function correctly rounded to float (evaluated in double, rounded once),
// the result widened back to double.
double SinF(double x) { return static_cast<float>(std::sin(static_cast<double>(static_cast<float>(x)))); }
double CosF(double x) { return static_cast<float>(std::cos(static_cast<double>(static_cast<float>(x)))); }
double SqrtF(double x) { return static_cast<float>(std::sqrt(static_cast<double>(static_cast<float>(x)))); }
double Atan2F(double y, double x) {
  return static_cast<float>(std::atan2(static_cast<double>(static_cast<float>(y)), static_cast<double>(static_cast<float>(x))));
}

}  // namespace

bool GPS::outOfChina(double lat, double lon) {
  // A plain rectangle, so places in neighbouring countries that fall within it are shifted too.
  // NaN fails the four comparisons and counts as inside.
  return lon < 72.004 || lon > 137.8347 || lat < 0.8293 || lat > 55.8271;
}

double GPS::transformLat(double x, double y) {
  double r = (((2.0 * x - 100.0) + 3.0 * y) + (0.2 * y) * y) + (0.1 * x) * y;
  // x is negative west of longitude 105, where the root would be NaN without fabs.
  r += 0.2 * SqrtF(std::fabs(x));
  r += (20.0 * SinF(6.0 * x * pi) + 20.0 * SinF(2.0 * x * pi)) * 2.0 / 3.0;
  r += (20.0 * SinF(pi * y) + 40.0 * SinF(y / 3.0 * pi)) * 2.0 / 3.0;
  const double product320 = 320.0f * static_cast<float>(SinF(pi * y / 30.0));
  r += (160.0 * SinF(y / 12.0 * pi) + product320) * 2.0 / 3.0;
  return r;
}

double GPS::transformLon(double x, double y) {
  double r = (((x + 300.0) + 2.0 * y) + (0.1 * x) * x) + (0.1 * x) * y;
  r += 0.1 * SqrtF(std::fabs(x));
  r += (20.0 * SinF(6.0 * x * pi) + 20.0 * SinF(2.0 * x * pi)) * 2.0 / 3.0;
  r += (20.0 * SinF(pi * x) + 40.0 * SinF(x / 3.0 * pi)) * 2.0 / 3.0;
  r += (150.0 * SinF(x / 12.0 * pi) + 300.0 * SinF(x / 30.0 * pi)) * 2.0 / 3.0;
  return r;
}

GPS::Coord GPS::gps84_To_Gcj02(double lat, double lon) {
  if (outOfChina(lat, lon)) return Coord(lat, lon);
  double dLat = transformLat(lon - 105.0, lat - 35.0);
  double dLon = transformLon(lon - 105.0, lat - 35.0);
  const double radLat = lat / 180.0 * pi;
  const double sinLat = SinF(radLat);
  const double magic = 1.0 - ee * sinLat * sinLat;
  const double sqrtMagic = SqrtF(magic);
  // Metres to degrees, by the meridian's radius of curvature for latitude and the radius of the
  // parallel for longitude. At lat 35, lon 105 the series give -100 and 300 m, so the result is
  // about 34.99910, 105.00329.
  dLat = (dLat * 180.0) / (pi * ((a * (1.0 - ee)) / (magic * sqrtMagic)));
  dLon = (dLon * 180.0) / ((a / sqrtMagic) * CosF(radLat) * pi);
  return Coord(lat + dLat, lon + dLon);
}

GPS::Coord GPS::transform(double lat, double lon) { return gps84_To_Gcj02(lat, lon); }

GPS::Coord GPS::gcj_To_Gps84(double lat, double lon) {
  // Outside the box t equals the input and the point comes back unchanged. For 35, 105 the
  // mirrored result is about 35.00090, 104.99671.
  const Coord t = transform(lat, lon);
  return Coord(2.0 * lat - t.lat, 2.0 * lon - t.lon);
}

GPS::Coord GPS::gcj02_To_Bd09(double gg_lat, double gg_lon) {
  const double x = gg_lon;
  const double y = gg_lat;
  const double z = SqrtF(x * x + y * y) + 0.00002 * SinF(pi * y);
  const double theta = static_cast<float>(Atan2F(y, x) + 0.000003 * CosF(pi * x));
  return Coord(z * SinF(theta) + 0.006, z * CosF(theta) + 0.0065);
}

GPS::Coord GPS::bd09_To_Gcj02(double bd_lat, double bd_lon) {
  // The constant shift has to come off first, since the radius and angle terms are evaluated at
  // the unshifted point. There is no box test here, so points outside China move as well.
  const double x = bd_lon - 0.0065;
  const double y = bd_lat - 0.006;
  const double z = SqrtF(x * x + y * y) - 0.00002 * SinF(y * pi);
  const double theta = static_cast<float>(Atan2F(y, x) - 0.000003 * CosF(x * pi));
  return Coord(z * SinF(theta), z * CosF(theta));
}

GPS::Coord GPS::bd09_To_Gps84(double bd_lat, double bd_lon) {
  const Coord g = bd09_To_Gcj02(bd_lat, bd_lon);
  return gcj_To_Gps84(g.lat, g.lon);
}
