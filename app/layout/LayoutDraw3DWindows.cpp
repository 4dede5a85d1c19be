// Windows (glazed from 0.9 m to 2.2 m) and French windows (from the floor
// to 2 m) of the 3D model, each with a thin frame, a horizontal bar and
// mullions that follow the width. Sizes and centres are (along, up, across)
// in the element's own frame.

#include "engine/GameObject.h"
#include "layout/LayoutDraw3D.h"
#include "model/Line.h"

using engine::GameObject;
using engine::Vector3;

namespace {
// Number of equal panes for a width: the integer part of L / 0.6 + 0.5.
int PaneCount(float L) { return static_cast<int>(L / 0.6f + 0.5f); }
}  // namespace

void LayoutDraw3D::Windows(const Line& line) {
  const float L = line.Length(), H = height, T = thickness;
  const float h1 = ((H - 0.9f) - 0.4f) - 0.9f;  // wall above the opening
  const float top = kWindowTop;                 // top of the opening
  const Vector3 bar{L, T / 3.0f, T / 3.0f};
  const Vector3 side{T / 3.0f, 1.3f, T / 3.0f};
  GameObject* g = BeginGroup(line);
  AddBox(g, nullptr, {L, h1, T}, {0.0f, h1 * 0.5f + top, 0.0f}, wallMaterial);
  AddBox(g, nullptr, {L, kWindowSill, T}, {0.0f, kWindowSill * 0.5f, 0.0f}, wallMaterial);
  AddBox(g, "BoundT", bar, {0.0f, 0.9f + T / 6.0f, 0.0f});
  AddBox(g, "BoundM", {L, T * 0.25f, T * 0.25f}, {0.0f, 1.3f - T * 0.125f, 0.0f});
  AddBox(g, "BoundB", bar, {0.0f, (H - h1) - T / 6.0f, 0.0f});
  AddBox(g, "BoundL", side, {-L * 0.5f + T / 6.0f, 1.55f, 0.0f});
  AddBox(g, "BoundR", side, {L * 0.5f - T / 6.0f, 1.55f, 0.0f});

  const Vector3 mullion{T * 0.25f, 1.3f, T * 0.25f};
  if (L < 1.5f) {
    // Only the upper part is divided, in the middle.
    AddBox(g, "cube_1", {T * 0.25f, 0.9f, T * 0.25f}, {0.0f, 1.75f, 0.0f});
  } else if (L <= 2.0f) {
    AddBox(g, "cube_1", mullion, {-L * 0.5f + 0.5f, 1.55f, 0.0f});
  } else if (L <= 3.0f) {
    AddBox(g, "cube_1", mullion, {-L * 0.5f + 0.5f, 1.55f, 0.0f});
    AddBox(g, "cube_2", mullion, {L * 0.5f - 0.5f, 1.55f, 0.0f});
  } else {
    const int k = PaneCount(L);
    for (int i = 1; i < k; ++i)
      AddBox(g, "cube", mullion, {-L * 0.5f + (L / static_cast<float>(k)) * static_cast<float>(i), 1.55f, 0.0f});
  }
  AddBox(g, nullptr, {L, 1.3f, 0.02f}, {0.0f, 1.55f, 0.0f}, glassMaterial);
  EndGroup(g);
}

void LayoutDraw3D::FrenchWindow(const Line& line) {
  const float L = line.Length(), H = height, T = thickness;
  const float h1 = (H - 0.6f) - 1.4f;  // wall above the opening
  const Vector3 bar{L, T / 3.0f, T / 3.0f};
  const Vector3 side{T / 3.0f, 2.0f, T / 3.0f};
  GameObject* g = BeginGroup(line);
  AddBox(g, nullptr, {L, h1, T}, {0.0f, h1 * 0.5f + kFrenchWindowTop, 0.0f}, wallMaterial);
  AddBox(g, "BoundT", bar, {0.0f, (H - h1) - T / 6.0f, 0.0f});
  AddBox(g, "BoundM", bar, {0.0f, 0.6f, 0.0f});
  AddBox(g, "BoundB", bar, {0.0f, T / 6.0f, 0.0f});
  AddBox(g, "BoundL", side, {-L * 0.5f + T / 6.0f, 1.0f, 0.0f});
  AddBox(g, "BoundR", side, {L * 0.5f - T / 6.0f, 1.0f, 0.0f});
  const int k = PaneCount(L);
  for (int i = 1; i < k; ++i)
    AddBox(g, "cube", {T * 0.25f, 2.0f, T * 0.25f},
           {-L * 0.5f + (L / static_cast<float>(k)) * static_cast<float>(i), 1.0f, 0.0f});
  AddBox(g, nullptr, {L, 2.0f, 0.02f}, {0.0f, 1.0f, 0.0f}, glassMaterial);
  EndGroup(g);
}
