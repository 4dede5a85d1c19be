#pragma once
// The errors of a real phone's tracking, for the simulated phone to make.
// All zero (the default) is a perfect phone. Every random number is a pure
// function of the seed and of what it perturbs (a plane's index; a frame, a
// pixel and a plane for a hit; a reading's count for the compass), so a run
// with the same world, scenario and seed repeats exactly.
//
//   hitJitter      standard deviation, metres, of a hit point along each of
//                  the plane's two axes, drawn anew every frame
//   planeTilt      largest tilt, degrees, of a detected plane against gravity,
//                  fixed per plane: a floor or table slopes about a horizontal
//                  axis through its centre, a wall leans about the horizontal
//                  line through its centre (a wall's turn about the vertical is
//                  not a tilt, and tracking that knows gravity does not make it)
//   headingJitter  standard deviation, degrees, of each compass reading
//   driftPerMetre  metres of drift per metre the phone has moved since the
//                  session started: the reported camera position and every hit
//                  point are off by that much in one direction fixed by the
//                  seed, while planes stay where they were found

#include <cstdint>

#include "engine/Vector3.h"
#include "tracking/Plane.h"

namespace tracking {

struct TrackingNoise {
  std::uint32_t seed = 0;
  float hitJitter = 0.0f;
  float planeTilt = 0.0f;
  float headingJitter = 0.0f;
  float driftPerMetre = 0.0f;

  bool any() const { return hitJitter > 0 || planeTilt > 0 || headingJitter > 0 || driftPerMetre > 0; }

  // Tilts the plane (its pose and its world polygon) about its centre.
  void TiltPlane(Plane& plane, int planeIndex) const;
  // The hit point's error in the plane for this frame and pixel.
  engine::Vector3 HitOffset(const Plane& plane, int planeIndex, long frame, float pixelX, float pixelY) const;
  // The tracking's drift after the phone has moved `pathLength` metres.
  engine::Vector3 Drift(double pathLength) const;
  // The error of the compass's n-th reading, degrees.
  float HeadingError(std::uint64_t readingIndex) const;

  // Counter-based random numbers: the same key gives the same number.
  static double Uniform(std::uint64_t key);   // in [0, 1)
  static double Gaussian(std::uint64_t key);  // mean 0, deviation 1
  // One key from the seed, a stream name and up to three counters.
  static std::uint64_t Key(std::uint32_t seed, std::uint64_t stream, std::uint64_t a = 0, std::uint64_t b = 0,
                           std::uint64_t c = 0);
};

}  // namespace tracking
