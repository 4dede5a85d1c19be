/*
 * Describes the tool menu as a template whose function builds the header, bottom bar, tool list,
 * OK button, undo and redo under a given root. It hands the MenuPanel the parts it animates or
 * changes, and gives the ToolsLoader the list's content and viewport to fill. Only the tools
 * button gets its action here; the others are bare ui::Buttons that the scene finds by object
 * name, so renaming an object breaks that link.
 */
#include "MenuPanelTemplate.h"
#include "UiBuild.h"

#include <string>

#include "ToolButtonTemplate.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Resources.h"
#include "measure/MenuPanel.h"
#include "measure/ToolsLoader.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/ScrollRect.h"
#include "ui/Text.h"
#include "ui/UIAnimation.h"

namespace scenes {
namespace {

using engine::Vector2;

// Shared by the header, bottom bar, tool list and the undo and redo buttons; the alpha lets the
// camera picture show through.
constexpr engine::Color kBarColor{0.08f, 0.08f, 0.1f, 0.75f};

// Adds and sets up the animation without playing it, and returns it so that the panel can keep it.
// A Fade passes a zero slideOffset.
ui::UIAnimation* Animate(engine::GameObject* g, ui::UIAnimation::Kind kind, Vector2 slideOffset, float duration) {
  auto* animation = g->AddComponent<ui::UIAnimation>();
  animation->kind = kind;
  animation->slideOffset = slideOffset;
  animation->duration = duration;
  return animation;
}

// Makes a 120 x 120 image whose centre lies `x` from the side chosen by `anchorX`: 0 with 100
// covers 40 to 160 from the left edge, 1 with -100 the same span from the right. It takes no
// pointers unless the caller turns that on.
ui::Image* Icon(const char* name, engine::GameObject* parent, float anchorX, float x) {
  engine::GameObject* g = ui::CreateUIObject(name, parent->transform());
  Layout(g, {anchorX, 0.5f}, {anchorX, 0.5f}, {anchorX, 0.5f}, {x - 60, -60}, {x + 60, 60});
  auto* image = g->AddComponent<ui::Image>();
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

// The header row: five 180 x 120 buttons, 30 px apart.
void BuildHeader(engine::GameObject* header, MenuPanel* panel) {
  // Names and captions are paired by index, and the tools button must stay at index 0, which is
  // tested below.
  const char* names[] = {"ToolsButton", "ModeButton", "DeleteButton", "LayoutButton", "HelpButton"};
  const char* captions[] = {"工具", "模式", "删除", "户型", "帮助"};
  for (int i = 0; i < 5; ++i) {
    engine::GameObject* g = ui::CreateUIObject(names[i], header->transform());
    // A step of 210 is the 180 width plus the 30 gap; the fifth button runs from 870 to 1050,
    // leaving 30 on a 1080 wide screen.
    const float x = 30.0f + static_cast<float>(i) * 210.0f;
    Layout(g, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x, -60}, {x + 180, 60});
    g->AddComponent<ui::Image>()->color = {1, 1, 1, 0.15f};
    auto* button = g->AddComponent<ui::Button>();
    Caption(g, captions[i], 40, engine::Color::white());
    if (i == 0) button->onClick.Add([panel] { panel->ToggleToolsScrollView(); });
  }
}

// Undo and redo sit under the header row at the left, where the eye goes
// after a wrong tap; hidden until the controller has a step to take back.
void HistoryButton(engine::GameObject* root, const char* name, const char* caption, float x) {
  engine::GameObject* g = ui::CreateUIObject(name, root->transform());
  // Measured down from the top edge: 120 high, starting 30 below the 180 high header.
  Layout(g, {0, 1}, {0, 1}, {0, 1}, {x, -330}, {x + 180, -210});
  g->AddComponent<ui::Image>()->color = kBarColor;
  g->AddComponent<ui::Button>();
  Caption(g, caption, 40, engine::Color::white());
  g->SetActive(false);
}

}  // namespace

engine::Template MenuPanelTemplate() {
  // Captures nothing, so each instance is built from scratch with its own objects.
  return engine::Template{"MenuPanel", [](engine::GameObject& root) {
    root.SetLayer(engine::LayerMask::UI);
    Layout(&root, {0, 0}, {1, 1}, {0.5f, 0}, {0, 0}, {0, 0});
    auto* panel = root.AddComponent<MenuPanel>();

    engine::GameObject* header = ui::CreateUIObject("ButtonHeader", root.transform());
    Layout(header, {0, 1}, {1, 1}, {0.5f, 1}, {0, -180}, {0, 0});
    header->AddComponent<ui::Image>()->color = kBarColor;
    // The 200 offset exceeds the bar's 180 height, so the slide clears the top edge completely; a
    // taller header needs a larger offset.
    panel->buttonHeader = Animate(header, ui::UIAnimation::Kind::Slide, {0, 200}, 0.3f);
    BuildHeader(header, panel);

    engine::GameObject* bar = ui::CreateUIObject("BottomBar", root.transform());
    Layout(bar, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 160});
    bar->AddComponent<ui::Image>()->color = kBarColor;
    // Same rule downwards: 200 against a height of 160.
    panel->bottomBar = Animate(bar, ui::UIAnimation::Kind::Slide, {0, -200}, 0.3f);
    panel->toolIcon = Icon("ToolIcon", bar, 0, 100);
    panel->modeIcon = Icon("ModeIcon", bar, 1, -100);
    panel->modeIcon->sprite = engine::Resources::LoadSprite("UI/Menu Panel/AimMeasureMode");
    // The mode's icon is also the mode button's twin: a press does what 模式 does.
    panel->modeIcon->raycastTarget = true;
    // The button has no action yet; the scene adds it under the name ModeIcon.
    panel->modeIcon->gameObject()->AddComponent<ui::Button>();

    engine::GameObject* list = ui::CreateUIObject("ToolsScrollView", root.transform());
    // Starts at 170, 10 above the 160 high bottom bar.
    Layout(list, {0, 0}, {1, 0}, {0.5f, 0}, {0, 170}, {0, 370});
    list->AddComponent<ui::Image>()->color = kBarColor;
    panel->toolsScrollView = Animate(list, ui::UIAnimation::Kind::Fade, {0, 0}, 0.25f);
    engine::GameObject* viewport = ui::CreateUIObject("Viewport", list->transform());
    Layout(viewport, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::GameObject* content = ui::CreateUIObject("Content", viewport->transform());
    // Full height but zero width, pinned to the left edge; the width has to come from the loader
    // that lays out the tool buttons.
    Layout(content, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    auto* scroll = list->AddComponent<ui::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->viewport = ui::RectTransform::Of(viewport);
    scroll->content = ui::RectTransform::Of(content);

    engine::GameObject* ok = ui::CreateUIObject("OkButton", root.transform());
    // The pivot is the button's centre, so kOkLowY is the height of its middle, not of its lower
    // edge.
    Layout(ok, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {-75, MenuPanel::kOkLowY - 75}, {75, MenuPanel::kOkLowY + 75});
    ok->AddComponent<ui::Image>();
    ok->AddComponent<ui::Button>();
    Caption(ok, "OK", 48, {0.16f, 0.5f, 0.96f, 1});
    panel->okButton = ok;

    HistoryButton(&root, "UndoButton", "撤销", 30);
    // 30 + 180 + 30 = 240 puts redo one gap to the right of undo.
    HistoryButton(&root, "RedoButton", "重做", 240);

    engine::GameObject* loaderObject = ui::CreateUIObject("ToolsLoader", root.transform());
    auto* loader = loaderObject->AddComponent<ToolsLoader>();
    loader->fileName = "tools.xml";
    loader->toolPrefab = ToolButtonTemplate();
    loader->content = content;
    loader->viewport = viewport;

    // These three start closed, while the loader stays outside them so that it remains active.
    header->SetActive(false);
    bar->SetActive(false);
    list->SetActive(false);
  }};
}

}  // namespace scenes
