#pragma once
// Surface description a renderer reads: a name and a colour (alpha below 1
// means see-through), optionally a texture by resource path.

#include <string>

#include "Color.h"

namespace engine {

struct Material {
  std::string name = "Default-Material";
  Color color = Color::white();
  std::string texture;  // resource path, empty for none
};

}  // namespace engine
