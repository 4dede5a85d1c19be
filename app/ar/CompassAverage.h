#pragma once
// The north angle averaged over every frame of a session, so that a
// compass that wanders by a few degrees from reading to reading gives a
// steady plan north. Angles are degrees; two readings a whole turn apart are
// the same angle. The average is told in the representation of the latest
// reading, so readings that are all equal give exactly that reading back.

namespace Preview {

class CompassAverage {
 public:
  // Adds one frame's north angle and returns the average so far.
  float Add(float northAngle);
  int count() const { return count_; }
  void Reset() { count_ = 0; }

 private:
  double mean_ = 0.0;
  int count_ = 0;
};

}  // namespace Preview
