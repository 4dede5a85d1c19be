#pragma once
// Mesh holder: the mesh an object shows. Meshes are shared by pointer;
// assigning a new one releases the old one when nobody else holds it.

#include <memory>

#include "Component.h"
#include "Mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
