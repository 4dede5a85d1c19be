#pragma once
// Draws the object's MeshFilter mesh with a material. material() gives this
// renderer its own copy on first use (so recolouring one object leaves the
// others sharing the template's material alone); sharedMaterial is the
// material as assigned, at first the shared Material::Default().

#include <memory>

#include "Component.h"
#include "Material.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  std::shared_ptr<Material> sharedMaterial = Material::Default();
  bool castShadows = true;
  bool receiveShadows = true;

  Material& material() {
    if (!ownsMaterial_ || !sharedMaterial) {
      sharedMaterial = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material{});
      ownsMaterial_ = true;
    }
    return *sharedMaterial;
  }
  void SetSharedMaterial(std::shared_ptr<Material> m) {
    sharedMaterial = std::move(m);
    ownsMaterial_ = false;
  }

 private:
  bool ownsMaterial_ = false;
};

}  // namespace engine
