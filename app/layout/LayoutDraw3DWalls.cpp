// Plain walls, glass partition walls and railings of the 3D model.
// Sizes and centres are (along, up, across) in the element's own frame.

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/MeshRenderer.h"
#include "engine/Transform.h"
#include "layout/LayoutDraw3D.h"
#include "model/Line.h"

using engine::GameObject;
using engine::Vector3;

// A single full-height box standing on the floor line, without a group.
void LayoutDraw3D::Wall(const Line& line) {
  const Vector3 s = line.GetStart(), e = line.GetEnd();
  const float L = line.Length(), H = height, T = thickness;
  GameObject* wall = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  wall->SetName(line.toolName);
  engine::Transform* t = wall->transform();
  t->SetParent(parent, false);
  t->SetLocalScale({L, H, T});
  t->SetLocalEulerAngles({0.0f, getAngle(e - s), 0.0f});
  t->SetLocalPosition((s + e) / 2.0f + offset + standOff_ + Vector3{0.0f, H * 0.5f, 0.0f});
  if (wallMaterial) wall->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(wallMaterial);
  wall->SetLayer(engine::LayerMask::Model);
}

// Two 10 cm rails a third of the wall deep, and a pane over the full height.
void LayoutDraw3D::GlassWall(const Line& line) {
  const float L = line.Length(), H = height, T = thickness;
  GameObject* g = BeginGroup(line);
  AddBox(g, nullptr, {L, 0.1f, T / 3.0f}, {0.0f, H - 0.05f, 0.0f}, wallMaterial);
  AddBox(g, nullptr, {L, 0.1f, T / 3.0f}, {0.0f, 0.05f, 0.0f}, wallMaterial);
  AddBox(g, nullptr, {L, H, 0.02f}, {0.0f, H * 0.5f, 0.0f}, glassMaterial);
  EndGroup(g);
}

// A 1.5 m railing whatever the storey height: handrail, base, a post and a
// foot at each end, and glass from 0.3 m to 1.2 m.
void LayoutDraw3D::Railing(const Line& line) {
  const float L = line.Length(), T = thickness;
  GameObject* g = BeginGroup(line);
  AddBox(g, "BoundT", {L, T / 3.0f, T * 0.5f}, {0.0f, 1.5f - T / 6.0f, 0.0f});
  AddBox(g, "cubeB", {L, T * 0.5f, T}, {0.0f, T * 0.25f, 0.0f});
  AddCylinder(g, "BoundL", {T * 0.5f, 0.75f, T * 0.5f}, {-L * 0.5f, 0.75f, 0.0f});
  AddCylinder(g, "cubeL2", {T, T * 0.25f, T}, {-L * 0.5f, T * 0.25f, 0.0f});
  AddCylinder(g, "BoundR", {T * 0.5f, 0.75f, T * 0.5f}, {L * 0.5f, 0.75f, 0.0f});
  AddCylinder(g, "cubeR2", {T, T * 0.25f, T}, {L * 0.5f, T * 0.25f, 0.0f});
  AddBox(g, "Glass", {L, 0.90000004f, 0.04f}, {0.0f, 0.75f, 0.0f}, glassMaterial);
  EndGroup(g);
}
