#pragma once
// The phone's compass in the browser: the page listens to
// deviceorientationabsolute while enabled and reports each heading. Reads 0
// until the first reading after enabling, like the phone's sensor API. The
// browser gives no declination, so both headings are the same.

#include "device/Compass.h"

namespace web {

class WebCompass : public device::Compass {
 public:
  bool enabled() const override { return enabled_; }
  void SetEnabled(bool on) override;
  float trueHeading() const override { return enabled_ ? heading_ : 0.0f; }
  float magneticHeading() const override { return trueHeading(); }

  // The page's reading: degrees clockwise from north, any range.
  void SetHeading(float degrees);

 private:
  bool enabled_ = false;
  float heading_ = 0.0f;
};

}  // namespace web
