#pragma once
// Surface description a renderer reads: a name and a colour (alpha below 1
// means see-through), optionally a texture by resource path.

#include <memory>
#include <string>

#include "Color.h"

namespace engine {

struct Material {
  std::string name = "Default-Material";
  Color color = Color::white();
  std::string texture;  // resource path, empty for none

  // The one default material that renderers share until they are given
  // another or write their own copy (MeshRenderer::material()); not to be
  // edited.
  static const std::shared_ptr<Material>& Default() {
    static const std::shared_ptr<Material> material = std::make_shared<Material>();
    return material;
  }
};

}  // namespace engine
