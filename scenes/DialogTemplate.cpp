#include "DialogTemplate.h"
#include "UiBuild.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "common/Dialog.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace scenes {
namespace {

using engine::Vector2;

ui::Button* MakeButton(const char* name, engine::Transform* parent, const char* text, engine::Color color,
                       float anchorX) {
  engine::GameObject* g = ui::CreateUIObject(name, parent);
  // 380 x 110, 40 px in from the panel's lower corner on its side.
  const float left = anchorX == 0.0f ? 40.0f : -420.0f;
  Layout(g, {anchorX, 0}, {anchorX, 0}, {0.5f, 0.5f}, {left, 40}, {left + 380.0f, 150});
  g->AddComponent<ui::Image>()->color = color;
  auto* button = g->AddComponent<ui::Button>();
  engine::GameObject* caption = ui::CreateUIObject("Text", g->transform());
  Layout(caption, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  CenteredLabel(caption, text, 44, engine::Color::white());
  return button;
}

}  // namespace

engine::Template DialogTemplate() {
  return engine::Template{"Dialog", [](engine::GameObject& root) {
    root.SetLayer(engine::LayerMask::UI);
    Layout(&root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    root.AddComponent<ui::Image>()->color = {0, 0, 0, 0.5f};
    auto* dialog = root.AddComponent<Dialog>();

    engine::GameObject* panel = ui::CreateUIObject("Panel", root.transform());
    Layout(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-450, -310}, {450, 310});
    panel->AddComponent<ui::Image>()->color = engine::Color::white();

    engine::GameObject* title = ui::CreateUIObject("Title", panel->transform());
    Layout(title, {0, 1}, {1, 1}, {0.5f, 1}, {40, -130}, {-40, -40});
    dialog->title = CenteredLabel(title, "", 48, engine::Color::black());

    engine::GameObject* content = ui::CreateUIObject("Content", panel->transform());
    Layout(content, {0, 0}, {1, 1}, {0.5f, 0.5f}, {50, 170}, {-50, -150});
    dialog->content = CenteredLabel(content, "", 40, {0.2f, 0.2f, 0.2f, 1});

    dialog->cancelButton = MakeButton("CancelButton", panel->transform(), "取消", {0.6f, 0.6f, 0.6f, 1}, 0.0f);
    dialog->okButton = MakeButton("OkButton", panel->transform(), "确定", {0.16f, 0.5f, 0.96f, 1}, 1.0f);
    dialog->cancelButton->onClick.Add([dialog] { dialog->OnCancel(); });
    dialog->okButton->onClick.Add([dialog] { dialog->OnOk(); });
  }};
}

}  // namespace scenes
