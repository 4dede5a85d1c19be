#pragma once
// Named layers and layer masks. Layer numbers are fixed for the whole app.

#include <initializer_list>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int Default = 0;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int UI = 5;
  static constexpr int Model = 8;
  static constexpr int kAllLayers = ~0;
  // Every layer but "Ignore Raycast": what a ray cast hits by default.
  static constexpr int kDefaultRaycastLayers = ~(1 << IgnoreRaycast);

  // Layer number of a name, or -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  static std::string_view LayerToName(int layer);
  // Mask with the bits of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
