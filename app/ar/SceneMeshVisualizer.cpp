/*
 * Each tracked frame copies the service's scene mesh into the engine mesh that Start found or
 * created on this object.
 */
#include "ar/SceneMeshVisualizer.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/MeshFilter.h"
#include "tracking/TrackingService.h"

void SceneMeshVisualizer::Start() {
  auto* filter = gameObject()->GetComponent<engine::MeshFilter>();
  if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
  if (!filter->mesh) filter->mesh = std::make_shared<engine::Mesh>();
  m_mesh = filter->mesh;
  m_mesh->Clear();
}

void SceneMeshVisualizer::Update() {
  tracking::TrackingService* service = tracking::TrackingService::Current();
  if (!m_mesh || !service) return;
  if (service->GetTrackingState() != tracking::TrackingState::Tracking) {
    m_mesh->Clear();
    return;
  }
  sceneMesh = &service->GetSceneMesh();
  m_points = sceneMesh->vertices;
  service->LogInfo("_DrawMeshPoint Point count " + std::to_string(m_points.size()));
  // With no points this frame, the mesh is left as it was.
  if (m_points.empty()) return;
  // Clearing first keeps old triangles from pointing into the new, perhaps shorter, vertex list.
  m_mesh->Clear();
  m_mesh->vertices = m_points;
  m_mesh->triangles = sceneMesh->indices;
  m_mesh->RecalculateBounds();
  m_mesh->RecalculateNormals();
}
