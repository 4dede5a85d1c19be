#pragma once
// A compass whose headings the simulated phone sets (from a world file).
// Headings given out of range are wrapped into [0, 360).
//
// Like a real one it turns with the phone: with a turn source set, each
// reading is the set heading plus the phone's turn about the vertical, the
// horizontal direction of the phone's top edge (its up axis) measured
// clockwise from the tracking space's forward axis (+z); for a phone held
// upright, whose top edge points straight up, the direction it looks along.
// The set heading is then the heading of the tracking space's +z, a
// property of the room, and the north angle the app derives from the
// camera pose and this compass is the same wherever the phone looks.
// Without a turn source the readings are the set headings.

#include <functional>

#include "device/Compass.h"
#include "engine/Quaternion.h"

namespace device {

class SimulatedCompass : public Compass {
 public:
  using TurnSource = std::function<engine::Quaternion()>;

  bool enabled() const override { return enabled_; }
  void SetEnabled(bool on) override { enabled_ = on; }
  float trueHeading() const override { return enabled_ ? Reading(trueHeading_) : 0.0f; }
  float magneticHeading() const override { return enabled_ ? Reading(magneticHeading_) : 0.0f; }

  // What the sensor would read while enabled with the phone turned to +z.
  void SetHeadings(float trueHeading, float magneticHeading);
  // The phone's orientation in the tracking space, asked at every reading;
  // an empty function: the phone does not turn.
  void SetTurnSource(TurnSource source) { turnSource_ = std::move(source); }
  // Asked once at every reading for the sensor's error in degrees (a noisy
  // phone); an empty function: readings are exact.
  using ErrorSource = std::function<float()>;
  void SetErrorSource(ErrorSource source) { errorSource_ = std::move(source); }

  // Degrees clockwise (seen from above) from +z to the phone's top edge, in
  // [0, 360); see the header comment.
  static float TurnAboutVertical(const engine::Quaternion& orientation);

 private:
  float Reading(float heading) const;

  bool enabled_ = false;
  float trueHeading_ = 0.0f;
  float magneticHeading_ = 0.0f;
  TurnSource turnSource_;
  ErrorSource errorSource_;
};

}  // namespace device
