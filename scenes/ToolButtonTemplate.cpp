/*
 * Builds one tool button and stores its background, icon and name label in the ToolItem on the
 * same root. The texts and pictures themselves are left empty here. Both children let pointers
 * through, so the root's background image is the only target.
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
    // The anchors coincide, so the size delta is the full size.
    rt->SetSizeDelta({180, 180});
    rt->SetAnchoredPosition({0, 0});
    auto* item = root.AddComponent<ToolItem>();
    item->_bkgImage = root.AddComponent<ui::Image>();

    engine::GameObject* icon = ui::CreateUIObject("Icon", root.transform());
    ui::RectTransform* iconRt = ui::RectTransform::Of(icon);
    iconRt->SetAnchors({0.5f, 1}, {0.5f, 1});
    iconRt->SetPivot({0.5f, 1});
    iconRt->SetSizeDelta({110, 110});
    // Hung from the top edge, the icon covers 14 to 124 px below it, which ends 56 px above the
    // bottom. The name strip reaches up to 52, so 4 px stay between them.
    iconRt->SetAnchoredPosition({0, -14});
    item->_ico = icon->AddComponent<ui::Image>();
    item->_ico->preserveAspect = true;
    item->_ico->raycastTarget = false;

    engine::GameObject* name = ui::CreateUIObject("Name", root.transform());
    ui::RectTransform* nameRt = ui::RectTransform::Of(name);
    nameRt->SetAnchors({0, 0}, {1, 0});
    nameRt->SetPivot({0.5f, 0});
    nameRt->SetOffsetMin({4, 6});
    nameRt->SetOffsetMax({-4, 52});
    item->_name = name->AddComponent<ui::Text>();
    item->_name->fontSize = 28;
    item->_name->color = {0.15f, 0.15f, 0.15f, 1};
    item->_name->alignment = ui::TextAlignment::MiddleCenter;
    item->_name->raycastTarget = false;
  }};
}

}  // namespace scenes
