/*
 * Fills the root object given to the template's lambda with the scanning guidance and hands the
 * pieces to two components. DemonstrationPanel receives the background, icon, label and button
 * through its fields, while FlashLightUtils receives the flashlight icon and that same label, so
 * the two share one text. A tap on the button runs through onClick to FlashLightUtils. The objects
 * are left shrunk or inactive at the end.
 */
#include "DemonstrationPanelTemplate.h"
#include "UiBuild.h"

#include "device/FlashLightUtils.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Resources.h"
#include "measure/DemonstrationPanel.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace scenes {

engine::Template DemonstrationPanelTemplate() {
  return engine::Template{"DemonstrationPanel", [](engine::GameObject& root) {
    root.SetLayer(engine::LayerMask::UI);
    Layout(&root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* panel = root.AddComponent<DemonstrationPanel>();

    engine::GameObject* background = ui::CreateUIObject("Background", root.transform());
    Layout(background, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-450, -380}, {450, 380});
    panel->backgroundImage = background->AddComponent<ui::Image>();
    panel->backgroundImage->color = {0.1f, 0.1f, 0.1f, 0.7f};
    panel->backgroundImage->raycastTarget = false;

    engine::GameObject* icon = ui::CreateUIObject("Icon", background->transform());
    // Measured from the panel's top edge, the icon spans 80 to 300 px down. In the 760 px panel
    // its lower edge is thus 460 px above the bottom, 40 px clear of the label, which reaches up
    // to 420.
    Layout(icon, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {-110, -300}, {110, -80});
    panel->icoImage = icon->AddComponent<ui::Image>();
    panel->icoImage->sprite = engine::Resources::LoadSprite(kScanIcon);
    panel->icoImage->preserveAspect = true;
    panel->icoImage->raycastTarget = false;

    engine::GameObject* label = ui::CreateUIObject("Label", background->transform());
    Layout(label, {0, 0}, {1, 0}, {0.5f, 0}, {60, 60}, {-60, 420});
    panel->label = CenteredLabel(label, kFirstScanHint, 44, engine::Color::white());

    engine::GameObject* flash = ui::CreateUIObject("FlashLight", root.transform());
    Layout(flash, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {-90, -240}, {90, -60});
    flash->AddComponent<ui::Image>()->color = {1, 1, 1, 0.0f};  // hit area only
    panel->flashLight = flash->AddComponent<ui::Button>();

    engine::GameObject* lightIco = ui::CreateUIObject("LightIco", flash->transform());
    Layout(lightIco, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* lightImage = lightIco->AddComponent<ui::Image>();
    lightImage->sprite = engine::Resources::LoadSprite(FlashLightUtils::kLightOffIcon);
    lightImage->preserveAspect = true;
    // Taps must land on the button's own transparent image, not on the icon lying over it.
    lightImage->raycastTarget = false;

    // The state the opening animation starts from, so that a frame drawn
    // before the panel's start-up (a scene switched in at a frame's end)
    // shows no full-size panel.
    background->transform()->SetLocalScale(DemonstrationPanel::kStartScale);
    icon->SetActive(false);
    label->SetActive(false);
    flash->SetActive(false);

    auto* control = root.AddComponent<FlashLightUtils>();
    control->lightIco = lightImage;
    control->label = panel->label;
    // The handler holds a plain pointer; the component sits on the root, in the same object tree
    // as the button.
    panel->flashLight->onClick.Add([control] { control->OnLigthControl(); });
  }};
}

}  // namespace scenes
