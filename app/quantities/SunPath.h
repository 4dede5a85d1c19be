#pragma once
// The sun minute by minute through one apparent solar day at a place: for
// minute m of the band, the sun at m + 0.5 minutes after apparent midnight
// (so 480 minutes of sun are exactly 8 hours). Directions are in the
// layout's world frame: bearing b from north (clockwise) lies at the world
// angle b + northAngle from +z towards +x, the way the plan's north arrow
// is drawn. A value; no failure cases.

#include <vector>

#include "quantities/SunlightDay.h"

namespace quantities {

struct SunPlace {
  double latitude = 0.0;    // degrees north
  double longitude = 0.0;   // degrees east
  double northAngle = 0.0;  // the layout's north angle, degrees
};

struct SunSample {
  double altitude = 0.0;  // degrees above the horizon
  double bearing = 0.0;   // degrees clockwise from north, [0, 360)
  double x = 0.0, y = 0.0, z = 0.0;  // unit vector towards the sun, world frame (y up)
};

class SunPath {
 public:
  SunPath(const SunPlace& place, const SunlightDay& day);

  const std::vector<SunSample>& samples() const { return samples_; }
  int firstMinute() const { return firstMinute_; }

  // World angle (from +z towards +x, degrees) of a compass bearing, and back.
  static double WorldAngleOf(double bearing, double northAngle);
  static double BearingOf(double worldX, double worldZ, double northAngle);

 private:
  int firstMinute_ = 0;
  std::vector<SunSample> samples_;
};

}  // namespace quantities
