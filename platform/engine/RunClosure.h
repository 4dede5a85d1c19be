#pragma once
// When a run of measured segments is a closed room, one rule for the 2D
// plan (its area label) and the 3D model (its floor): the run has at least
// three segments and its last end lies within kMaxGap of its first start.
// The gap is the plan distance (x and z; the points of a layout share one
// height), computed in double from the points' float coordinates, so both
// views decide alike even at exactly kMaxGap.

#include <cstddef>

namespace engine {

struct RunClosure {
  static constexpr float kMaxGap = 0.1f;  // metres
  static constexpr std::size_t kMinSegments = 3;

  static bool Closes(std::size_t segments, float firstX, float firstZ, float lastX, float lastZ);
};

}  // namespace engine
