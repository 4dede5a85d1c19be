#pragma once
// How far a mesh is open: a surface whose triangles are all wound alike
// and meet edge to edge shows its back faces only through its holes (the
// loops of edges that belong to one triangle). The renderer leaves out the
// back faces of surfaces whose holes are too small to look into.

namespace engine {
class Mesh;
}

namespace render {

// The largest extent, along any local axis, of the mesh's holes: 0 for a
// closed surface; infinity when its back faces can show anyway (triangles
// wound against their neighbours, an edge shared by more than two, or none
// at all). Vertices at the same place count as one.
float LargestHole(const engine::Mesh& mesh);

}  // namespace render
