// Door openings and doors of the 3D model: every door is 2 m high (the
// glass single door's frame 2.4 m) under a lintel up to the storey height.
// Sizes and centres are (along, up, across) in the element's own frame.

#include "engine/GameObject.h"
#include "layout/LayoutDraw3D.h"
#include "model/Line.h"

using engine::GameObject;
using engine::Vector3;

namespace {
constexpr float kDoorHeight = LayoutDraw3D::kDoorTop;
constexpr float kGlassDoorFrame = LayoutDraw3D::kGlassSingleDoorTop;
constexpr float kGlassDoorLeaf = 0.9f;  // leaf width of a wide glass single door
constexpr float kWideGlassDoor = 1.5f;  // from this width on, a leaf and a side panel
}  // namespace

// The group itself sits at the lintel's centre; the opening below stays empty.
void LayoutDraw3D::DoorOpen(const Line& line) {
  const float L = line.Length(), H = height, T = thickness;
  GameObject* g = BeginGroup(line, {0.0f, (H + kDoorHeight) * 0.5f, 0.0f});
  AddBox(g, nullptr, {L, H - kDoorHeight, T}, {0.0f, 0.0f, 0.0f}, wallMaterial);
  EndGroup(g);
}

// Lintel and one full-width leaf half the wall deep.
void LayoutDraw3D::Door(const Line& line, const MaterialRef& material) {
  const float L = line.Length(), H = height, T = thickness;
  GameObject* g = BeginGroup(line);
  AddBox(g, nullptr, {L, H - kDoorHeight, T}, {0.0f, (H + kDoorHeight) * 0.5f, 0.0f}, wallMaterial);
  AddBox(g, "Door", {L, kDoorHeight, T * 0.5f}, {0.0f, 1.0f, 0.0f}, material);
  EndGroup(g);
}

// A 2.4 m frame. Narrower than 1.5 m the leaf fills it under a transom;
// wider, a 0.9 m leaf at the group's -x end and a fixed glass side panel.
void LayoutDraw3D::GlassSingleDoor(const Line& line, const MaterialRef& material) {
  const float L = line.Length(), H = height, T = thickness;
  const float h2 = (H - kDoorHeight) - 0.4f;
  GameObject* g = BeginGroup(line);
  AddBox(g, nullptr, {L, h2, T}, {0.0f, h2 * 0.5f + kGlassDoorFrame, 0.0f}, wallMaterial);
  AddBox(g, "BoundT", {L, T / 3.0f, T / 3.0f}, {0.0f, (H - h2) - T / 6.0f, 0.0f});
  AddBox(g, "BoundB", {L, T / 3.0f, T / 3.0f}, {0.0f, T / 6.0f, 0.0f});
  AddBox(g, "BoundL", {T / 3.0f, kGlassDoorFrame, T / 3.0f}, {-L * 0.5f + T / 6.0f, 1.2f, 0.0f});
  AddBox(g, "BoundR", {T / 3.0f, kGlassDoorFrame, T / 3.0f}, {L * 0.5f - T / 6.0f, 1.2f, 0.0f});
  if (L < kWideGlassDoor) {
    AddBox(g, "cubeM", {L, T / 3.0f, T / 3.0f}, {0.0f, 2.0f, 0.0f});
    AddBox(g, nullptr, {L, 0.4f, 0.02f}, {0.0f, 2.2f, 0.0f}, glassMaterial);
    AddBox(g, nullptr, {L, kDoorHeight, 0.02f}, {0.0f, 1.0f, 0.0f}, material);
  } else {
    const float leafCentre = -L * 0.5f + kGlassDoorLeaf * 0.5f;
    AddBox(g, nullptr, {kGlassDoorLeaf, 0.4f, 0.02f}, {leafCentre, 2.2f, 0.0f}, glassMaterial);
    AddBox(g, nullptr, {kGlassDoorLeaf, kDoorHeight, 0.02f}, {leafCentre, 1.0f, 0.0f}, material);
    AddBox(g, "cubeF2", {T / 3.0f, kGlassDoorFrame, T / 3.0f}, {-L * 0.5f + kGlassDoorLeaf - T / 6.0f, 1.2f, 0.0f});
    AddBox(g, "glass2", {L - kGlassDoorLeaf, kGlassDoorFrame, 0.02f}, {0.45f, 1.2f, 0.0f}, glassMaterial);
  }
  EndGroup(g);
}

void LayoutDraw3D::LintelWithPosts(GameObject* g, float L) {
  const float H = height, T = thickness;
  const float y = (H + kDoorHeight) * 0.5f;
  AddBox(g, nullptr, {L, H - kDoorHeight, T}, {0.0f, y, 0.0f}, wallMaterial);
  AddCylinder(g, "Connect", {T, (H - kDoorHeight) * 0.5f, T}, {-L * 0.5f, y, 0.0f}, wallMaterial);
  AddCylinder(g, "Connect", {T, (H - kDoorHeight) * 0.5f, T}, {L * 0.5f, y, 0.0f}, wallMaterial);
}

// Two half-width leaves a quarter of the wall deep, one each side of the
// wall's middle plane.
void LayoutDraw3D::SidingDoor(const Line& line, const MaterialRef& material) {
  const float L = line.Length(), T = thickness;
  GameObject* g = BeginGroup(line);
  LintelWithPosts(g, L);
  AddBox(g, "DoorL", {L * 0.5f, kDoorHeight, T * 0.25f}, {-L * 0.25f, 1.0f, -T * 0.125f}, material);
  AddBox(g, "DoorR", {L * 0.5f, kDoorHeight, T * 0.25f}, {L * 0.25f, 1.0f, T * 0.125f}, material);
  EndGroup(g);
}

// A shutter hanging from 2 m down to 2/3 m.
void LayoutDraw3D::RollingDoor(const Line& line, const MaterialRef& material) {
  const float L = line.Length(), T = thickness;
  constexpr float kShutter = 4.0f / 3.0f;
  GameObject* g = BeginGroup(line);
  LintelWithPosts(g, L);
  AddBox(g, "Door", {L, kShutter, T * 0.25f}, {0.0f, kShutter, 0.0f}, material);
  EndGroup(g);
}
