#pragma once
// Thin round tubes drawn cheaply: a mesh that is the side of a tube open at
// both ends (two rings of vertices at one radius around a straight axis,
// every triangle joining the rings) can be drawn as a ribbon of two
// triangles turned to the camera, whose fragments take the round surface's
// normal and depth. Seen from a few pixels to a few dozen across that looks
// the same as the faceted mesh and costs a twelfth of its triangles.

#include <optional>

#include "engine/Matrix4x4.h"
#include "engine/Vector3.h"

namespace engine {
class Mesh;
}

namespace render {

struct TubeAxis {
  engine::Vector3 from, to;  // the centres of the two open ends
  float radius = 0.0f;
};

// The tube the mesh is the side of, in its own space; nothing when it is
// anything else (caps, a gap in its side, fewer than eight sides, rings
// not round, or the axis not along one of the mesh's own axes).
std::optional<TubeAxis> OpenTubeAxis(const engine::Mesh& mesh);

// The same tube placed by `model`; nothing when `model` stretches it out of
// round (a different scale across its two cross axes, or a shear).
std::optional<TubeAxis> PlacedTube(const TubeAxis& tube, const engine::Matrix4x4& model);

}  // namespace render
