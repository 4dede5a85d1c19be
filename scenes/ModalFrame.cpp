/*
 * Builds the common part of a dialog on the given root and returns pointers to the pieces a caller
 * still has to fill or wire. The backdrop goes on the root itself, the white panel under it, and
 * the title and both buttons under the panel, so they move with it. No click action is attached
 * here.
 */
#include "scenes/ModalFrame.h"

#include "scenes/UiBuild.h"
#include "engine/Layers.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace scenes {
namespace {

// An anchorX of exactly 0 puts the button on the left; any other value gets the right side's
// offset, so pass 0 or 1.
ui::Button* MakeButton(const char* name, engine::Transform* parent, const char* text, engine::Color color,
                       float anchorX) {
  engine::GameObject* g = ui::CreateUIObject(name, parent);
  // 40 px in from the panel's lower corner on its side.
  const float left = anchorX == 0.0f ? 40.0f : -420.0f;
  // The left button covers 40 to 420 px of the 900 px panel and the right one 480 to 860, which
  // leaves 60 px between them.
  Layout(g, {anchorX, 0}, {anchorX, 0}, {0.5f, 0.5f}, {left, 40}, {left + 380.0f, 150});
  g->AddComponent<ui::Image>()->color = color;
  auto* button = g->AddComponent<ui::Button>();
  Caption(g, text, 44, engine::Color::white());
  return button;
}

}  // namespace

ModalFrame BuildModalFrame(engine::GameObject& root, float halfHeight, std::string title) {
  ModalFrame frame;
  root.SetLayer(engine::LayerMask::UI);
  Layout(&root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  root.AddComponent<ui::Image>()->color = {0, 0, 0, 0.5f};

  frame.panel = ui::CreateUIObject("Panel", root.transform());
  // The panel is twice halfHeight high. The title uses the top 130 px and the buttons the bottom
  // 150, so a half height of 300 leaves 320 px for content.
  Layout(frame.panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-450, -halfHeight}, {450, halfHeight});
  frame.panel->AddComponent<ui::Image>()->color = engine::Color::white();

  engine::GameObject* titleObject = ui::CreateUIObject("Title", frame.panel->transform());
  Layout(titleObject, {0, 1}, {1, 1}, {0.5f, 1}, {40, -130}, {-40, -40});
  frame.title = CenteredLabel(titleObject, std::move(title), 48, engine::Color::black());

  frame.cancelButton = MakeButton("CancelButton", frame.panel->transform(), "取消", {0.6f, 0.6f, 0.6f, 1}, 0.0f);
  frame.okButton = MakeButton("OkButton", frame.panel->transform(), "确定", {0.16f, 0.5f, 0.96f, 1}, 1.0f);
  return frame;
}

}  // namespace scenes
