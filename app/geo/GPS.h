#pragma once
// Conversions between the three datums of map services in China: WGS-84
// (what the location service reports), GCJ-02 (what the reverse geocoder
// expects) and BD-09. The GCJ-02 offset is the widely published
// approximation on the Krasovsky ellipsoid; the WGS-84/GCJ-02 conversions
// leave points outside the box of China unchanged.
//
// Every function takes the latitude first, in degrees; `Coord` stores lon
// before lat. Stateless and allocation-free.
//
// Precision decides the last digits, which stored or transmitted
// coordinates must match: the arithmetic is double, but every sine, cosine,
// square root and atan2 is the single-precision function (argument rounded
// to float, result widened back), the product 320*sin of transformLat is a
// float product, and the BD-09 angle theta is rounded to float before its
// sine and cosine. The library is built so that the compiler neither fuses
// steps nor drops those roundings (see CMakeLists.txt).

class GPS {
 public:
  static constexpr const char* BD09_LBS_TYPE = "bd09ll";  // label of the BD-09 type; nothing reads it
  static constexpr double pi = 3.141592653589793;
  static constexpr double a = 6378245.0;               // semi-major axis, metres
  static constexpr double ee = 0.006693421622965943;  // first eccentricity squared

  struct Coord {
    double lon = 0.0;
    double lat = 0.0;

    Coord() = default;
    // Latitude first, like every conversion.
    Coord(double _lat, double _lon) : lon(_lon), lat(_lat) {}
  };

  static Coord gps84_To_Gcj02(double lat, double lon);
  // One-step inverse: the result is only close to the original WGS-84 point.
  static Coord gcj_To_Gps84(double lat, double lon);
  static Coord gcj02_To_Bd09(double gg_lat, double gg_lon);
  static Coord bd09_To_Gcj02(double bd_lat, double bd_lon);
  static Coord bd09_To_Gps84(double bd_lat, double bd_lon);

  // True outside lon 72.004..137.8347, lat 0.8293..55.8271 (limits inside).
  static bool outOfChina(double lat, double lon);
  // The same as gps84_To_Gcj02.
  static Coord transform(double lat, double lon);
  // The offset series, with x = lon - 105 and y = lat - 35.
  static double transformLat(double x, double y);
  static double transformLon(double x, double y);
};
