/*
 * Turns held keys and mouse drags into a position, heading and tilt, from which pose() builds the
 * rotation. SetHeld keeps a bit per motion control, and Advance converts those bits to movement
 * over the elapsed time. Look changes the angles at once and sets looked_, which the next Advance
 * reports and clears.
 */
#include "controls/PhoneWalker.h"

#include <algorithm>
#include <cmath>

#include "engine/Mathf.h"

namespace controls {

using engine::Vector3;

void PhoneWalker::Place(const tracking::Pose& pose) {
  position_ = pose.position;
  const Vector3 forward = pose.forward();
  heading_ = 0.0f;
  // atan2(x, z) makes +z 0 degrees and +x 90; Turn then wraps negatives, such as -90 to 270.
  Turn(std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg);
  // Rounding can push forward.y just past 1, where asin gives NaN, hence the inner clamp. The sign
  // flips because positive tilt looks down.
  tilt_ = std::clamp(-std::asin(std::clamp(forward.y, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg, -kMaxTilt, kMaxTilt);
}

void PhoneWalker::SetHeld(Control control, bool held) {
  if (!IsMotion(control)) return;
  const unsigned bit = 1u << static_cast<int>(control);
  held_ = held ? held_ | bit : held_ & ~bit;
}

void PhoneWalker::Turn(float degrees) {
  heading_ = std::fmod(heading_ + degrees, 360.0f);
  if (heading_ < 0.0f) heading_ += 360.0f;
  // A tiny negative remainder plus 360 can round to exactly 360, which the range excludes.
  if (heading_ >= 360.0f) heading_ = 0.0f;
}

void PhoneWalker::TiltBy(float degrees) { tilt_ = std::clamp(tilt_ + degrees, -kMaxTilt, kMaxTilt); }

void PhoneWalker::Look(float dxPixels, float dyPixels) {
  if (dxPixels == 0.0f && dyPixels == 0.0f) return;
  Turn(dxPixels * kLookDegreesPerPixel);
  TiltBy(dyPixels * kLookDegreesPerPixel);
  looked_ = true;
}

bool PhoneWalker::Advance(float seconds) {
  const bool looked = looked_;
  looked_ = false;
  if (held_ == 0 || seconds <= 0.0f) return looked;
  Turn(Axis(Control::TurnRight, Control::TurnLeft) * kTurnSpeed * seconds);
  TiltBy(Axis(Control::TiltDown, Control::TiltUp) * kTiltSpeed * seconds);
  // The heading was updated above, so steps follow the new direction. At 90 degrees ahead is (1,
  // 0, 0) and right is (0, 0, -1).
  const float rad = heading_ * engine::Mathf::Deg2Rad;
  const Vector3 ahead{std::sin(rad), 0.0f, std::cos(rad)};
  const Vector3 right{std::cos(rad), 0.0f, -std::sin(rad)};
  position_ += ahead * (Axis(Control::WalkForward, Control::WalkBack) * kWalkSpeed * seconds);
  position_ += right * (Axis(Control::StepRight, Control::StepLeft) * kWalkSpeed * seconds);
  position_.y += Axis(Control::Raise, Control::Lower) * kClimbSpeed * seconds;
  return true;
}

tracking::Pose PhoneWalker::pose() const {
  return {position_, engine::Quaternion::Euler(tilt_, heading_, 0.0f)};
}

}  // namespace controls
