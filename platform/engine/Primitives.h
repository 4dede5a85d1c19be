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
// Every primitive gets its own mesh and its own new default material, so
// editing one leaves the others alone.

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
  // Sides of the cylinder mesh.
  static constexpr int kCylinderSides = 24;
};

}  // namespace engine
