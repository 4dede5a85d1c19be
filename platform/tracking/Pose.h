#pragma once
// A rigid pose in the tracking space (metres, engine axes: left-handed, y up).

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace tracking {

struct Pose {
  engine::Vector3 position;
  engine::Quaternion rotation;

  static constexpr Pose identity() { return {}; }
  constexpr bool operator==(const Pose&) const = default;

  // The pose's own axes in the tracking space.
  engine::Vector3 up() const { return rotation * engine::Vector3::up(); }
  engine::Vector3 forward() const { return rotation * engine::Vector3::forward(); }
  engine::Vector3 right() const { return rotation * engine::Vector3::right(); }
};

}  // namespace tracking
