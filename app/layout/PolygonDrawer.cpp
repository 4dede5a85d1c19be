/*
 * Turns the stored corners into a floor mesh. Repeated corners go first, the rest are flattened to
 * (x, z) for cutting, and the indices that come back point into the 3D corners. `vertices` must be
 * filled before Draw(), which works on a filtered copy and so can run again.
 */
#include "layout/PolygonDrawer.h"

#include <cmath>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Vector2.h"
#include "layout/Triangulator.h"

void PolygonDrawer::SetPoints(std::vector<engine::Vector3> _vertices) { vertices = std::move(_vertices); }

namespace {

// Corners that repeat the one before (a zero-length segment: the first
// corner tapped again to close the run) would leave the ring uncuttable.
constexpr float kSameCorner = 1e-4f;  // metres, in plan

// Tests each axis by itself and ignores height: corners 0.00008 apart in both x and z count as
// one.
bool SamePlanPoint(const engine::Vector3& a, const engine::Vector3& b) {
  return std::abs(a.x - b.x) <= kSameCorner && std::abs(a.z - b.z) <= kSameCorner;
}

std::vector<engine::Vector3> DistinctCorners(const std::vector<engine::Vector3>& corners) {
  std::vector<engine::Vector3> kept;
  kept.reserve(corners.size());
  // Compares with the last corner kept, not the last one read: x = 0, 0.00006, 0.00012 keeps 0 and
  // 0.00012.
  for (const engine::Vector3& v : corners)
    if (kept.empty() || !SamePlanPoint(kept.back(), v)) kept.push_back(v);
  while (kept.size() > 1 && SamePlanPoint(kept.back(), kept.front())) kept.pop_back();
  return kept;
}

}  // namespace

void PolygonDrawer::Draw() {
  std::vector<engine::Vector3> corners = DistinctCorners(vertices);
  std::vector<engine::Vector2> plan;
  plan.reserve(corners.size());
  for (const engine::Vector3& v : corners) plan.emplace_back(v.x, v.z);

  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "Floor";
  // Moved only now, as the plan was read from it; index i means the same corner in both.
  mesh->vertices = std::move(corners);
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
