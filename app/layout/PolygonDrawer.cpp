#include "layout/PolygonDrawer.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Vector2.h"
#include "layout/Triangulator.h"

void PolygonDrawer::SetPoints(std::vector<engine::Vector3> _vertices) { vertices = std::move(_vertices); }

void PolygonDrawer::Draw() {
  std::vector<engine::Vector2> plan;
  plan.reserve(vertices.size());
  for (const engine::Vector3& v : vertices) plan.emplace_back(v.x, v.z);

  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "Floor";
  mesh->vertices = vertices;
  mesh->triangles = Triangulator(std::move(plan)).Triangulate();
  mesh->RecalculateBounds();

  if (!mRenderer) {
    mRenderer = GetComponent<engine::MeshRenderer>();
    if (!mRenderer) mRenderer = gameObject()->AddComponent<engine::MeshRenderer>();
  }
  if (material) mRenderer->SetSharedMaterial(material);

  if (!mFilter) {
    mFilter = GetComponent<engine::MeshFilter>();
    if (!mFilter) mFilter = gameObject()->AddComponent<engine::MeshFilter>();
  }
  mFilter->mesh = std::move(mesh);
}
