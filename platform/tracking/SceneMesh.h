#pragma once
// The service's triangle mesh of the surroundings for the current frame.

#include <vector>

#include "engine/Vector3.h"

namespace tracking {

struct SceneMesh {
  std::vector<engine::Vector3> vertices;  // tracking-space positions
  std::vector<int> indices;               // three per triangle, into vertices
};

}  // namespace tracking
