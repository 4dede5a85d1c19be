#include "ar/CompassAverage.h"

#include <cmath>

namespace Preview {
namespace {
constexpr double kSameAngle = 0.01;
// The same angle in (-180, 180].
double Signed(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}
}  // namespace

float CompassAverage::Add(float northAngle) {
  ++count_;
  if (count_ == 1)
    mean_ = northAngle;
  else
    mean_ += Signed(northAngle - mean_) / count_;
  // Readings within a hundredth of a degree of the average are the average:
  // an exact compass's readings differ by float rounding alone, and keep the
  // latest reading's value to the last digit.
  const double off = Signed(mean_ - northAngle);
  if (std::fabs(off) < kSameAngle) return northAngle;
  // Beyond a whole turn either way goes back by one: the north angle of a
  // frame always lies within one turn of 0.
  double averaged = northAngle + off;
  if (averaged >= 360.0) averaged -= 360.0;
  if (averaged <= -360.0) averaged += 360.0;
  return static_cast<float>(averaged);
}

}  // namespace Preview
