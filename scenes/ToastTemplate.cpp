/*
 * Builds the toast as a full-size root with two sibling children, a background image and a text,
 * both placed by the same helper so that they cover the same strip. The text is created second and
 * so lies over the background. The Toast component comes last and is given both children.
 */
#include "ToastTemplate.h"

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "common/Toast.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace scenes {
namespace {

// The 800 x 120 strip centred 360 px above the bottom of the toast's area.
void Strip(engine::GameObject* g) {
  ui::RectTransform* rt = ui::RectTransform::Of(g);
  rt->SetAnchors({0.5f, 0}, {0.5f, 0});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetOffsetMin({-400, 300});
  rt->SetOffsetMax({400, 420});
}

}  // namespace

engine::Template ToastTemplate() {
  return engine::Template{"Toast", [](engine::GameObject& root) {
    root.SetLayer(engine::LayerMask::UI);
    // The root has to fill its parent, because the strip's offsets count from the root's bottom
    // edge.
    ui::RectTransform::Of(&root)->Stretch();

    engine::GameObject* image = ui::CreateUIObject("Image", root.transform());
    Strip(image);
    auto* background = image->AddComponent<ui::Image>();
    background->color = {0.1f, 0.1f, 0.1f, 0.8f};
    background->raycastTarget = false;

    engine::GameObject* text = ui::CreateUIObject("Text", root.transform());
    Strip(text);
    auto* label = text->AddComponent<ui::Text>();
    label->fontSize = 40;
    label->color = engine::Color::white();
    label->alignment = ui::TextAlignment::MiddleCenter;
    label->raycastTarget = false;

    auto* toast = root.AddComponent<Common::Toast>();
    // The Toast takes the child objects, not their Image and Text components.
    toast->m_Image = image;
    toast->m_Text = text;
  }};
}

}  // namespace scenes
