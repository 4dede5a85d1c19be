#pragma once
// Geometry behind world planes: building a Plane from its corner points with
// the checks a world file must pass, and triangulating a plane polygon.

#include <string>
#include <vector>

#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "tracking/Plane.h"

namespace tracking {

class PlaneGeometry {
 public:
  // Largest distance of a corner from the plane, and largest height
  // difference between corners of a horizontal plane, in metres.
  static constexpr float kPlanarTolerance = 0.01f;
  // Corners closer than this count as the same point, metres.
  static constexpr float kMinEdge = 0.001f;
  // Smallest accepted area, square metres.
  static constexpr float kMinArea = 1e-4f;

  // Builds the plane (id, label, type, pose, plane-space polygon, extents;
  // tracking state Stopped) from its corners in tracking space. Horizontal
  // labels face up whatever the corner order; a wall faces the side from which
  // its corners run clockwise (the direction of the sum of Cross(p[i], p[i+1])).
  // On a problem returns false and sets problem to a short description.
  static bool Build(std::string id, PlaneLabel label, const std::vector<engine::Vector3>& corners, Plane& out,
                    std::string& problem);

  // Triangles covering a simple polygon (ear clipping): indices into polygon,
  // three per triangle, counter-clockwise in plane space. Empty for fewer than
  // three points.
  static std::vector<int> Triangulate(const std::vector<engine::Vector2>& polygon);

  static float SignedArea(const std::vector<engine::Vector2>& polygon);
  // True when two edges that do not share a corner touch or cross.
  static bool SelfIntersects(const std::vector<engine::Vector2>& polygon);
};

}  // namespace tracking
