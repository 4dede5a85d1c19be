/*
 * Builds a measured segment: a root with the Line component, two flat end markers and a tube with
 * a collider. The marker mesh and the two materials are made once and shared by every segment,
 * while objects and components are made anew for each. The pieces are stored in the Line's fields
 * as they are created.
 */
#include "SegmentTemplate.h"

#include <memory>

#include "engine/MeshCollider.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Runtime.h"
#include "model/Line.h"

namespace scenes {
namespace {

// A flat 2 cm square marking an end point on the floor.
std::shared_ptr<engine::Mesh> MarkerMesh() {
  // Made on the first call and then shared by all markers, so a change to this mesh would show on
  // every one of them.
  static std::shared_ptr<engine::Mesh> mesh = [] {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "Marker";
    const float h = 0.01f;
    m->vertices = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    // Both triangles run in the same direction round the square, so the computed normals both
    // point up along y. Reversing the order would turn them down.
    m->triangles = {0, 1, 2, 0, 2, 3};
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
  }();
  return mesh;
}

std::shared_ptr<engine::Material> SharedMaterial(const char* name, engine::Color color) {
  auto m = std::make_shared<engine::Material>();
  m->name = name;
  m->color = color;
  return m;
}

// A segment is drawn over the camera picture, which takes no shadows: its
// pieces cast none (sparing the renderer a shadow pass per frame) and take
// none from each other.
void AddOverlayRenderer(engine::GameObject* g, const std::shared_ptr<engine::Material>& material) {
  auto* renderer = g->AddComponent<engine::MeshRenderer>();
  // The material is shared, not one per object: recolouring it recolours all pieces that use it.
  renderer->SetSharedMaterial(material);
  renderer->castShadows = false;
  renderer->receiveShadows = false;
}

engine::GameObject* MakeMarker(const char* name, engine::GameObject& root,
                               const std::shared_ptr<engine::Material>& material) {
  engine::GameObject* marker = engine::CreateObject(name, root.transform());
  marker->AddComponent<engine::MeshFilter>()->mesh = MarkerMesh();
  AddOverlayRenderer(marker, material);
  return marker;
}

}  // namespace

engine::Template SegmentTemplate() {
  // Static, so later calls reuse the same two materials. The build function can use them without
  // capturing them, and they outlive any template returned.
  static const auto markerMaterial = SharedMaterial("Marker", engine::Color::white());
  static const auto tubeMaterial = SharedMaterial("Tube", engine::Color::red());
  return engine::Template{"Line", [](engine::GameObject& root) {
                            auto* line = root.AddComponent<Line>();
                            line->start = MakeMarker("Start", root, markerMaterial);
                            line->end = MakeMarker("End", root, markerMaterial);
                            engine::GameObject* tube = engine::CreateObject("Cylinder", root.transform());
                            // The tube gets no mesh here, and neither does its collider; the Line
                            // reaches both through its cylinder field.
                            tube->AddComponent<engine::MeshFilter>();
                            AddOverlayRenderer(tube, tubeMaterial);
                            tube->AddComponent<engine::MeshCollider>();
                            line->cylinder = tube;
                          }};
}

}  // namespace scenes
