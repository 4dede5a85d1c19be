#include "device/SimulatedCompass.h"

#include <cmath>

namespace device {
namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d >= 360.0f ? 0.0f : d;  // -1e-9 + 360 rounds to 360 in float
}
}  // namespace

void SimulatedCompass::SetHeadings(float trueHeading, float magneticHeading) {
  trueHeading_ = Wrap360(trueHeading);
  magneticHeading_ = Wrap360(magneticHeading);
}

}  // namespace device
