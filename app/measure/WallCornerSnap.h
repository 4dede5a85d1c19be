#pragma once
// Corners where the walls meet. Tracking finds walls as vertical planes; a
// wall stands on the floor along a line. A point near that line (within
// kDistance on the floor) is moved onto it, and a point near where two
// walls' lines cross (two walls that are not parallel) onto that corner.
// Walls are taken as gravity makes them: vertical, through their centre,
// facing their normal's horizontal direction, as far along as their extent
// reaches (plus kDistance). Heights are left alone: the caller's point keeps
// its y. Without walls nothing moves.
//
// LevelledHit lays a hit onto its plane as gravity makes it (a floor level
// at its centre's height, a wall vertical through its centre), sliding the
// hit along the line of sight from the camera. A plane found level gives the
// hit back unchanged.

#include <vector>

#include "engine/Vector3.h"
#include "tracking/HitResult.h"
#include "tracking/Plane.h"

class WallCornerSnap {
 public:
  // Chosen with the accuracy benchmark: wide enough to catch a corner aimed
  // at by hand under hit jitter of 1.5 cm, narrow enough not to pull a point
  // meant to lie a hand's width off a wall.
  static constexpr float kDistance = 0.05f;

  enum class Kind { None, Wall, Corner };
  struct Result {
    engine::Vector3 point;
    Kind kind = Kind::None;
  };

  static Result Snap(engine::Vector3 point, const std::vector<const tracking::Plane*>& planes,
                     float distance = kDistance);
  static engine::Vector3 LevelledHit(const tracking::HitResult& hit, engine::Vector3 cameraPosition);
};
