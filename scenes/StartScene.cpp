/*
 * Builds the start screen in a single pass: event system, light and canvas first, then a
 * full-screen panel with the title, the list, the measure button and the loading mask. The
 * StartPanel component is added to the panel early and receives the list's content, the templates
 * and the mask as they are made; the measure button calls back into it. Sibling order matters,
 * since later children cover earlier ones. The caller gets pointers to the canvas and the
 * StartPanel.
 */
#include "scenes/StartScene.h"

#include "engine/Runtime.h"
#include "scenes/DialogTemplate.h"
#include "scenes/ItemTemplate.h"
#include "scenes/LayoutTemplate.h"
#include "scenes/SceneLight.h"
#include "scenes/UiBuild.h"
#include "start/StartPanel.h"
#include "scenes/ItemMenuTemplate.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/ScrollRect.h"
#include "ui/VerticalLayoutGroup.h"

namespace scenes {
namespace {

constexpr engine::Color kBackground{0.13f, 0.15f, 0.19f, 1};
constexpr engine::Color kAccent{0.16f, 0.5f, 0.96f, 1};

// The list: a scroll view between the title and the measure button.
engine::GameObject* BuildList(engine::GameObject* panel) {
  engine::GameObject* list = ui::CreateUIObject("LayoutList", panel->transform());
  // The 380 units kept free at the top clear the title, which ends at 360; the 300 at the bottom
  // clear the measure button, whose top is at 230.
  Layout(list, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 300}, {0, -380});
  list->AddComponent<ui::Image>()->color = {1, 1, 1, 0.04f};
  engine::GameObject* viewport = ui::CreateUIObject("Viewport", list->transform());
  Layout(viewport, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  engine::GameObject* content = ui::CreateUIObject("Content", viewport->transform());
  // Anchors and pivot lie on the top edge, so a change of height moves the bottom edge and the
  // start of the list stays in place.
  Layout(content, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 0});
  auto* group = content->AddComponent<ui::VerticalLayoutGroup>();
  group->spacing = 24;
  group->padding = 24;
  auto* scroll = list->AddComponent<ui::ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  scroll->viewport = ui::RectTransform::Of(viewport);
  scroll->content = ui::RectTransform::Of(content);
  // The content object is returned rather than the list, since entries must go under it to scroll.
  return content;
}

}  // namespace

StartScene BuildStartScene() {
  engine::Runtime& rt = engine::Runtime::Current();
  StartScene scene;
  // Paired with EndBuild below; a return added in between would leave the build open.
  rt.BeginBuild();

  rt.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
  CreateSceneLight();
  engine::GameObject* canvasObject = ui::CreateCanvas("Canvas");
  scene.canvas = canvasObject->GetComponent<ui::Canvas>();

  engine::GameObject* panel = ui::CreateUIObject("StartPanel", canvasObject->transform());
  Layout(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel->AddComponent<ui::Image>()->color = kBackground;
  StartPanel* start = panel->AddComponent<StartPanel>();
  scene.startPanel = start;

  // The top 200 px stay free: the start panel shows the banner advert there
  // (150 px high on a 1080-wide screen), which would hide the title.
  engine::GameObject* title = ui::CreateUIObject("Title", panel->transform());
  Layout(title, {0, 1}, {1, 1}, {0.5f, 1}, {0, -360}, {0, -200});
  CenteredLabel(title, "我的户型", 72, engine::Color::white());

  start->content = BuildList(panel);
  start->itemPrefab = ItemTemplate();
  start->layoutPrefab = LayoutTemplate();
  start->dialog = DialogTemplate();
  start->itemMenuPrefab = ItemMenuTemplate();

  engine::GameObject* measure = ui::CreateUIObject("MeasureButton", panel->transform());
  // Anchored to one point, the middle of the bottom edge: 720 wide, 140 high and 90 above that
  // edge.
  Layout(measure, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {-360, 90}, {360, 230});
  measure->AddComponent<ui::Image>()->color = kAccent;
  measure->AddComponent<ui::Button>()->onClick.Add([start] { start->OnMeasure(); });
  Caption(measure, "开始测量", 52, engine::Color::white());

  // Last child of the panel, so it lies over everything and takes the taps.
  engine::GameObject* mask = ui::CreateUIObject("MaskPanel", panel->transform());
  Layout(mask, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  mask->AddComponent<ui::Image>()->color = {0, 0, 0, 0.85f};
  Caption(mask, "正在加载…", 48, engine::Color::white());
  start->maskPanel = mask;

  rt.EndBuild();
  return scene;
}

}  // namespace scenes
