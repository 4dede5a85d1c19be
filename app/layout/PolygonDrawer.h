#pragma once
// Fills the floor of a closed run of segments with a flat mesh on its own
// object. The 3D model builder stores the run's corners in `vertices` (the
// closing edge from the last corner to the first is implied) and calls
// Draw(); the object sits at the centring offset, so the corners are the
// measured world points unchanged.
//
// Draw() triangulates the corners' (x, z) with Triangulator and shows a new
// mesh of the corners as given (heights kept) and those triangles, facing
// up. A corner that repeats the one before it (or the first, at the end) is
// left out: a zero-length segment must not leave the floor half-filled. The mesh has no normals and no texture coordinates: the floor material
// needs neither. Fewer than 3 corners give a mesh without triangles; a ring
// that cannot be cut completely gives the triangles found (see
// Triangulator.h). Nothing is logged.
//
// Ownership: the renderer and mesh holder are components of this object,
// found or added on the first Draw() and remembered; each Draw() replaces
// the holder's mesh, which the holder then owns. `material` is shared with
// the floor template. Does nothing at start-up or per frame. Main thread only.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Vector3.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
}  // namespace engine

class PolygonDrawer : public engine::Component {
 public:
  std::shared_ptr<engine::Material> material;  // template-set; none keeps the renderer's own
  std::vector<engine::Vector3> vertices;       // corners in order
  engine::MeshRenderer* mRenderer = nullptr;
  engine::MeshFilter* mFilter = nullptr;

  void SetPoints(std::vector<engine::Vector3> _vertices);
  void Draw();
};
