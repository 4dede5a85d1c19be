/*
 * Keeps two wrapped headings and builds each reading from one of them, adding the sensor error,
 * then the phone's turn, and wrapping after each sum.
 */
#include "device/SimulatedCompass.h"

#include <cmath>

#include "engine/Vector3.h"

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

float SimulatedCompass::TurnAboutVertical(const engine::Quaternion& orientation) {
  engine::Vector3 d = orientation * engine::Vector3::up();
  // Within about 0.0001 of vertical the top edge has no usable horizontal direction, so forward
  // decides.
  if (d.x * d.x + d.z * d.z < 1e-8f) d = orientation * engine::Vector3::forward();
  if (d.x == 0.0f && d.z == 0.0f) return 0.0f;
  // With x as the first argument, +z gives 0 and +x gives 90, while -x gives -90, wrapped to 270.
  return Wrap360(std::atan2(d.x, d.z) * 180.0f / 3.1415927f);
}

float SimulatedCompass::Reading(float heading) const {
  if (errorSource_) heading = Wrap360(heading + errorSource_());
  if (!turnSource_) return heading;
  return Wrap360(heading + TurnAboutVertical(turnSource_()));
}

}  // namespace device
