#pragma once
// A compass whose headings the simulated phone sets (from a world file).
// Headings given out of range are wrapped into [0, 360).

#include "device/Compass.h"

namespace device {

class SimulatedCompass : public Compass {
 public:
  bool enabled() const override { return enabled_; }
  void SetEnabled(bool on) override { enabled_ = on; }
  float trueHeading() const override { return enabled_ ? trueHeading_ : 0.0f; }
  float magneticHeading() const override { return enabled_ ? magneticHeading_ : 0.0f; }

  // What the sensor would read while enabled.
  void SetHeadings(float trueHeading, float magneticHeading);

 private:
  bool enabled_ = false;
  float trueHeading_ = 0.0f;
  float magneticHeading_ = 0.0f;
};

}  // namespace device
