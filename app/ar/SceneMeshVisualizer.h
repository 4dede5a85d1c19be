#pragma once
// Shows the tracking service's scene mesh on the mesh of its own object
// (needs a MeshFilter); cleared while tracking is not running.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Mesh.h"
#include "engine/Vector3.h"
#include "tracking/SceneMesh.h"

class SceneMeshVisualizer : public engine::Component {
 public:
  std::shared_ptr<engine::Mesh> m_mesh;
  const tracking::SceneMesh* sceneMesh = nullptr;  // owned by the service, valid for one frame
  std::vector<engine::Vector3> m_points;

  void Start() override;
  void Update() override;
};
