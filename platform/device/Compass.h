#pragma once
// The phone's compass. Headings are degrees clockwise from north, in
// [0, 360). A compass that is switched off reads 0 for both headings, as the
// phone's sensor API does until the first reading after enabling.
// Main thread only.

namespace device {

class Compass {
 public:
  virtual ~Compass() = default;

  virtual bool enabled() const = 0;
  virtual void SetEnabled(bool on) = 0;
  // Heading relative to geographic north.
  virtual float trueHeading() const = 0;
  // Heading relative to magnetic north.
  virtual float magneticHeading() const = 0;
};

}  // namespace device
