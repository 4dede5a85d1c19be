#pragma once
// Triangles of a simple polygon (no holes; concave allowed, such as a wall
// with a door notch) by ear clipping. Returns vertex indices, three per
// triangle, wound the way the polygon is; empty for fewer than three points.
// A polygon that is not simple gets as many triangles as clipping finds.

#include <vector>

#include "engine/Vector2.h"

namespace render {

std::vector<int> PolygonTriangles(const std::vector<engine::Vector2>& polygon);

}  // namespace render
