/*
 * Builds the name and address dialog on the shared modal frame. MakeField stacks a caption and an
 * input box at a given distance from the panel's top and returns the field, which the template
 * stores in Inputs beside the title, the waiting indicator and the frame's buttons. Clicks reach
 * the component through handlers that hold a plain pointer to it.
 */
#include "InputsTemplate.h"
#include "ModalFrame.h"
#include "UiBuild.h"

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "geo/Inputs.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace scenes {
namespace {

constexpr engine::Color kLabelColor{0.2f, 0.2f, 0.2f, 1};

// A 60 px caption whose top edge lies `top` px below the panel's top and,
// just below it, a 110 px high field across the panel.
ui::InputField* MakeField(const char* name, engine::Transform* panel, const char* caption, const char* hint,
                          float top) {
  engine::GameObject* label = ui::CreateUIObject(std::string(name) + "Label", panel);
  // Offsets count upwards from the panel's top edge, hence the minus signs: with top = 150 the
  // caption covers 150 to 210 px down and the box below it 220 to 330.
  Layout(label, {0, 1}, {1, 1}, {0.5f, 1}, {50, -top - 60}, {-50, -top});
  ui::Text* labelText = CenteredLabel(label, caption, 40, kLabelColor);
  labelText->alignment = ui::TextAlignment::MiddleLeft;

  engine::GameObject* g = ui::CreateUIObject(name, panel);
  Layout(g, {0, 1}, {1, 1}, {0.5f, 1}, {50, -top - 180}, {-50, -top - 70});
  g->AddComponent<ui::Image>()->color = {0.93f, 0.93f, 0.93f, 1};
  auto* field = g->AddComponent<ui::InputField>();

  engine::GameObject* text = ui::CreateUIObject("Text", g->transform());
  Layout(text, {0, 0}, {1, 1}, {0.5f, 0.5f}, {20, 0}, {-20, 0});
  field->textComponent = CenteredLabel(text, "", 40, engine::Color::black());
  field->textComponent->alignment = ui::TextAlignment::MiddleLeft;

  // Text and placeholder get the same rectangle and alignment, so the hint stands exactly where
  // the typed text will.
  engine::GameObject* placeholder = ui::CreateUIObject("Placeholder", g->transform());
  Layout(placeholder, {0, 0}, {1, 1}, {0.5f, 0.5f}, {20, 0}, {-20, 0});
  ui::Text* hintText = CenteredLabel(placeholder, hint, 40, {0.6f, 0.6f, 0.6f, 1});
  hintText->alignment = ui::TextAlignment::MiddleLeft;
  field->placeholder = hintText;
  return field;
}

}  // namespace

engine::Template InputsTemplate() {
  return engine::Template{"Inputs", [](engine::GameObject& root) {
    const ModalFrame frame = BuildModalFrame(root, 450, "户型信息");
    auto* inputs = root.AddComponent<Inputs>();
    engine::GameObject* panel = frame.panel;
    inputs->title = frame.title;

    inputs->_name = MakeField("Name", panel->transform(), "名称", "请输入户型名称", 150);
    // Starting 220 px below the first, this block begins 40 px under the Name box (330) and ends
    // at 550, which leaves the waiting line at 670 to 730 px free.
    inputs->_address = MakeField("Address", panel->transform(), "地址", "请输入地址", 370);

    engine::GameObject* waiting = ui::CreateUIObject("Waiting", panel->transform());
    Layout(waiting, {0, 0}, {1, 0}, {0.5f, 0}, {50, 170}, {-50, 230});
    CenteredLabel(waiting, "正在获取位置信息…", 36, {0.16f, 0.5f, 0.96f, 1});
    inputs->waiting = waiting;

    inputs->cancelButton = frame.cancelButton;
    inputs->okButton = frame.okButton;
    inputs->cancelButton->onClick.Add([inputs] { inputs->OnCancel(); });
    inputs->okButton->onClick.Add([inputs] { inputs->OnOk(); });
  }};
}

}  // namespace scenes
