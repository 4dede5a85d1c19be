#pragma once
// Ready-made solid objects, each with a mesh, a renderer and a matching
// collider, made in the current Runtime as new root objects:
//
//  - Cube: the unit cube centred on the origin; object and mesh named
//    "Cube" (24 vertices, four per face so each face has its own normal and
//    texture coordinates); a BoxCollider.
//  - Cylinder: diameter 1 and height 2 along local Y, centred on the origin,
//    closed by flat caps; object and mesh named "Cylinder"; a
//    CylinderCollider. Scaled (d, h / 2, d) it is a post of diameter d and
//    height h.
//
// All primitives of one type share one mesh (SharedMesh), never edited: to
// change one primitive's shape, give its MeshFilter a copy (CreateMesh)
// first. They also share the default material, until a renderer's
// material() gives that renderer its own copy; so recolouring one leaves the
// others alone. A model of thousands of pieces thus holds two meshes.

#include <memory>

#include "GameObject.h"
#include "Mesh.h"

namespace engine {

enum class PrimitiveType { Cube, Cylinder };

class Primitives {
 public:
  static GameObject* CreatePrimitive(PrimitiveType type);
  // A new copy of the primitive's mesh, with normals, texture coordinates and bounds.
  static std::shared_ptr<Mesh> CreateMesh(PrimitiveType type);
  // The one mesh of that type that every primitive shows; not to be edited.
  static const std::shared_ptr<Mesh>& SharedMesh(PrimitiveType type);
  // Sides of the cylinder mesh.
  static constexpr int kCylinderSides = 24;
};

}  // namespace engine
