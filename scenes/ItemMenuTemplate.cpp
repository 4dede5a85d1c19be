/*
 * Builds the menu of a layout entry on the shared modal frame: a name field, a delete button and
 * the frame's own two buttons, wired to the ItemMenu component. The component is added before the
 * widgets because they are stored in it or call it.
 */
#include "scenes/ItemMenuTemplate.h"

#include "scenes/ModalFrame.h"
#include "scenes/UiBuild.h"
#include "start/ItemMenu.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/Text.h"

namespace scenes {

engine::Template ItemMenuTemplate() {
  return engine::Template{"ItemMenu", [](engine::GameObject& root) {
    const ModalFrame frame = BuildModalFrame(root, 330.0f, "布局");
    auto* menu = root.AddComponent<ItemMenu>();
    menu->title = frame.title;

    engine::GameObject* field = ui::CreateUIObject("NameInput", frame.panel->transform());
    // Stretched across the panel with 50 free at each side, from 160 to 280 below its top, so 120
    // high.
    Layout(field, {0, 1}, {1, 1}, {0.5f, 1}, {50, -280}, {-50, -160});
    field->AddComponent<ui::Image>()->color = {0.93f, 0.93f, 0.93f, 1};
    auto* input = field->AddComponent<ui::InputField>();
    engine::GameObject* text = ui::CreateUIObject("Text", field->transform());
    Layout(text, {0, 0}, {1, 1}, {0.5f, 0.5f}, {20, 0}, {-20, 0});
    input->textComponent = CenteredLabel(text, "", 44, engine::Color::black());
    // CenteredLabel centres its text, but an edited name should start at the left edge.
    input->textComponent->alignment = ui::TextAlignment::MiddleLeft;
    menu->nameField = input;

    engine::GameObject* erase = ui::CreateUIObject("DeleteButton", frame.panel->transform());
    Layout(erase, {0, 0}, {1, 0}, {0.5f, 0}, {40, 190}, {-40, 300});
    erase->AddComponent<ui::Image>()->color = {0.86f, 0.24f, 0.22f, 1};
    // The handler keeps a plain pointer to the component, which sits on the root that this button
    // hangs under.
    erase->AddComponent<ui::Button>()->onClick.Add([menu] { menu->OnDelete(); });
    Caption(erase, "删除", 44, engine::Color::white());

    // The frame's button keeps its place and gets a new caption; a button without a text child is
    // left as it is.
    if (auto* label = frame.okButton->gameObject()->GetComponentInChildren<ui::Text>()) label->text = "重命名";
    frame.okButton->onClick.Add([menu] { menu->OnRename(); });
    frame.cancelButton->onClick.Add([menu] { menu->OnCancel(); });
  }};
}

}  // namespace scenes
