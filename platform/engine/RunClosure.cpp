/*
 * Decides whether a run of segments closes; the count is tested first, so two segments whose ends
 * meet still stay open.
 */
#include "engine/RunClosure.h"

#include <cmath>

namespace engine {

bool RunClosure::Closes(std::size_t segments, float firstX, float firstZ, float lastX, float lastZ) {
  if (segments < kMinSegments) return false;
  const double dx = static_cast<double>(lastX) - static_cast<double>(firstX);
  const double dz = static_cast<double>(lastZ) - static_cast<double>(firstZ);
  return std::hypot(dx, dz) <= static_cast<double>(kMaxGap);
}

}  // namespace engine
