#pragma once
// A plane found by the tracking service.
//
// The service owns every Plane and hands out const pointers. A pointer stays
// valid, and names the same plane, for the life of the service: the same
// surface is always the same object, frame after frame and across sessions,
// so callers may compare planes by address.
//
// Plane space: the centre pose's local +Y is the plane's normal (the side it
// faces), its local X and Z axes span the plane. For horizontal planes the
// rotation is the identity, so plane X/Z are world X/Z. For vertical planes
// local Z is world up and local X runs horizontally along the wall.

#include <string>
#include <vector>

#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "tracking/Pose.h"
#include "tracking/Status.h"

namespace tracking {

enum class PlaneType { HorizontalUpwardFacing, Vertical };

// What the surface is, as far as the service can tell.
enum class PlaneLabel { Floor, TableTop, Wall };

struct Plane {
  std::string id;
  PlaneType type = PlaneType::HorizontalUpwardFacing;
  PlaneLabel label = PlaneLabel::Floor;
  // Centre of the polygon's bounding rectangle in plane space, oriented as above.
  Pose centerPose;
  // Boundary in plane space: (local x, local z) relative to centerPose, in the
  // order of the world file.
  std::vector<engine::Vector2> polygon;
  // The same boundary in tracking-space coordinates, projected onto the plane.
  std::vector<engine::Vector3> worldPolygon;
  // Size of the bounding rectangle along local X and local Z, metres.
  float extentX = 0.0f;
  float extentZ = 0.0f;
  TrackingState trackingState = TrackingState::Stopped;

  engine::Vector3 normal() const { return centerPose.up(); }
  // True when the plane-space point (x, z) lies inside the polygon (even-odd rule).
  bool ContainsLocal(engine::Vector2 local) const;
};

}  // namespace tracking
