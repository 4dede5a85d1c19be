/*
 * Describes a tool button as a Template: the function it carries receives the root object and
 * fills it with a background, a hidden frame marking the chosen tool, an icon and a name. The
 * ToolItem on the root is given pointers to these parts, so it can change them without searching
 * the children. Icon, name and frame let presses through to the background.
 */
#include "ToolButtonTemplate.h"

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "measure/ToolItem.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace scenes {

engine::Template ToolButtonTemplate() {
  return engine::Template{"ToolButton", [](engine::GameObject& root) {
    root.SetLayer(engine::LayerMask::UI);
    ui::RectTransform* rt = ui::RectTransform::Of(&root);
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->SetPivot({0, 0.5f});
    // Wide enough for a five-character name at the least text size (12 points),
    // also where the UI shrinks to fit a screen of 640 points.
    rt->SetSizeDelta({240, 180});
    // Anchor and pivot are both the left middle, so at zero the button covers 0 to 240 across and
    // 90 units above and below the parent's centre line.
    rt->SetAnchoredPosition({0, 0});
    auto* item = root.AddComponent<ToolItem>();
    item->_bkgImage = root.AddComponent<ui::Image>();

    // The chosen tool's mark: a golden frame round the button.
    engine::GameObject* chosen = ui::CreateUIObject("Chosen", root.transform());
    const float edge = 8.0f;
    struct Side { engine::Vector2 anchorMin, anchorMax, offsetMin, offsetMax; };
    // Bottom, top, left, right. Each strip is pinned to one edge and grows inward by `edge`: the
    // top one has both anchors at y = 1 and offsets -8 to 0, so it keeps its thickness whatever
    // the button's size.
    const Side sides[] = {{{0, 0}, {1, 0}, {0, 0}, {0, edge}},
                          {{0, 1}, {1, 1}, {0, -edge}, {0, 0}},
                          {{0, 0}, {0, 1}, {0, 0}, {edge, 0}},
                          {{1, 0}, {1, 1}, {-edge, 0}, {0, 0}}};
    ui::RectTransform::Of(chosen)->Stretch();
    for (const Side& side : sides) {
      engine::GameObject* bar = ui::CreateUIObject("Edge", chosen->transform());
      ui::RectTransform* barRt = ui::RectTransform::Of(bar);
      barRt->SetAnchors(side.anchorMin, side.anchorMax);
      barRt->SetOffsetMin(side.offsetMin);
      barRt->SetOffsetMax(side.offsetMax);
      auto* image = bar->AddComponent<ui::Image>();
      image->color = {1.0f, 0.83f, 0.0f, 1.0f};
      image->raycastTarget = false;
    }
    // The four strips share this parent, so one call shows or hides the whole frame.
    chosen->SetActive(false);
    item->_chosen = chosen;

    engine::GameObject* icon = ui::CreateUIObject("Icon", root.transform());
    ui::RectTransform* iconRt = ui::RectTransform::Of(icon);
    iconRt->SetAnchors({0.5f, 1}, {0.5f, 1});
    iconRt->SetPivot({0.5f, 1});
    iconRt->SetSizeDelta({110, 110});
    iconRt->SetAnchoredPosition({0, -14});
    item->_ico = icon->AddComponent<ui::Image>();
    item->_ico->preserveAspect = true;
    item->_ico->raycastTarget = false;

    engine::GameObject* name = ui::CreateUIObject("Name", root.transform());
    ui::RectTransform* nameRt = ui::RectTransform::Of(name);
    nameRt->SetAnchors({0, 0}, {1, 0});
    nameRt->SetPivot({0.5f, 0});
    // The name takes 6 to 52 above the bottom; the icon ends 124 below the top, which is 56 above
    // the bottom, so 4 units stay between them.
    nameRt->SetOffsetMin({4, 6});
    nameRt->SetOffsetMax({-4, 52});
    item->_name = name->AddComponent<ui::Text>();
    item->_name->fontSize = 36;
    item->_name->color = {0.15f, 0.15f, 0.15f, 1};
    item->_name->alignment = ui::TextAlignment::MiddleCenter;
    item->_name->raycastTarget = false;
  }};
}

}  // namespace scenes
