#pragma once
// The simulated phone in a walking person's hand: held keys move it at
// walking speed on the real clock, and a mouse drag looks around.
//
// The phone is kept upright (no roll): a heading (degrees clockwise from the
// tracking space's +z seen from above, in [0, 360)) and a tilt (degrees,
// positive looking down, within +-kMaxTilt). Walking and stepping stay
// horizontal whatever the tilt, as a person walks while looking at the floor.

#include "controls/KeyBindings.h"
#include "tracking/Pose.h"

namespace controls {

class PhoneWalker {
 public:
  static constexpr float kWalkSpeed = 1.2f;   // metres a second
  static constexpr float kClimbSpeed = 0.6f;  // metres a second, Q and E
  static constexpr float kTurnSpeed = 75.0f;  // degrees a second
  static constexpr float kTiltSpeed = 60.0f;  // degrees a second
  static constexpr float kMaxTilt = 89.0f;
  static constexpr float kLookDegreesPerPixel = 0.25f;

  explicit PhoneWalker(const tracking::Pose& start) { Place(start); }

  // Takes the phone from wherever it is now (a scenario left it there); a
  // roll is dropped.
  void Place(const tracking::Pose& pose);
  // A motion key went down or up; other controls are ignored.
  void SetHeld(Control control, bool held);
  void ReleaseAll() { held_ = 0; }
  bool moving() const { return held_ != 0; }
  // A mouse drag by so many window pixels (right and down positive).
  void Look(float dxPixels, float dyPixels);
  // Moves by the held keys over `seconds`; true when the pose changed
  // (by keys now or by Look since the last call).
  bool Advance(float seconds);

  tracking::Pose pose() const;
  engine::Vector3 position() const { return position_; }
  float heading() const { return heading_; }
  float tilt() const { return tilt_; }

 private:
  bool Held(Control control) const { return (held_ >> static_cast<int>(control)) & 1u; }
  float Axis(Control plus, Control minus) const { return (Held(plus) ? 1.0f : 0.0f) - (Held(minus) ? 1.0f : 0.0f); }
  void Turn(float degrees);
  void TiltBy(float degrees);

  engine::Vector3 position_;
  float heading_ = 0.0f;
  float tilt_ = 0.0f;
  unsigned held_ = 0;  // bit per Control
  bool looked_ = false;
};

}  // namespace controls
