/*
 * Builds the manual overlay by filling the root object it is given with a dark backdrop, three
 * text pages and a close button. The page texts come from one table, and a page is laid out by the
 * same helper whatever its number. The pages go into the ManualPanel's list in reading order, with
 * the first one active, so the panel has to be added before them.
 */
#include "ManualTemplate.h"
#include "UiBuild.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "measure/ManualPanel.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace scenes {
namespace {

// Holds plain pointers to string literals, so nothing is owned or freed. The line breaks inside a
// body are part of the text.
struct PageText {
  const char* title;
  const char* body;
};

constexpr PageText kPages[] = {
    {"扫描地面", "将手机摄像头对准地面，缓慢左右移动，\n直到屏幕中央出现准星。"},
    {"测量", "移动手机，让准星对准墙角或墙边，\n点击确定记录一个点，依次测量每一面墙。"},
    {"户型", "全部测量完成后点击“户型”，\n输入名称和地址，即可生成户型图。"},
};

engine::GameObject* MakePage(engine::Transform* parent, int number, const PageText& text) {
  engine::GameObject* page = ui::CreateUIObject("Page" + std::to_string(number), parent);
  Layout(page, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});

  engine::GameObject* title = ui::CreateUIObject("Title", page->transform());
  // Offsets count from the screen's horizontal middle line: the title spans 220 to 380 above it
  // and the body below spans -200 to 180, which leaves 40 px between them.
  Layout(title, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {80, 220}, {-80, 380});
  CenteredLabel(title, text.title, 72, engine::Color::white());

  engine::GameObject* body = ui::CreateUIObject("Body", page->transform());
  Layout(body, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {80, -200}, {-80, 180});
  CenteredLabel(body, text.body, 44, engine::Color::white());

  engine::GameObject* footer = ui::CreateUIObject("Footer", page->transform());
  Layout(footer, {0, 0}, {1, 0}, {0.5f, 0}, {80, 160}, {-80, 260});
  // The page number counts from 0, so page 0 reads "1 / 3". The 3 is fixed text here and a fixed
  // bound in the loop below; both must change along with kPages.
  CenteredLabel(footer, std::to_string(number + 1) + " / 3  轻触屏幕翻页", 36, {0.8f, 0.8f, 0.8f, 1});
  return page;
}

}  // namespace

engine::Template ManualTemplate() {
  return engine::Template{"ManualPanel", [](engine::GameObject& root) {
    root.SetLayer(engine::LayerMask::UI);
    Layout(&root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    root.AddComponent<ui::Image>()->color = {0, 0, 0, 0.85f};
    auto* manual = root.AddComponent<ManualPanel>();

    for (int i = 0; i < 3; ++i) {
      engine::GameObject* page = MakePage(root.transform(), i, kPages[i]);
      page->SetActive(i == 0);
      manual->pages.push_back(page);
    }

    engine::GameObject* close = ui::CreateUIObject("CloseButton", root.transform());
    // Both anchors sit in the top right corner, so the offsets alone give the size: -200 to -40 is
    // 160 px, 40 px in from either edge.
    Layout(close, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-200, -200}, {-40, -40});
    close->AddComponent<ui::Image>()->color = {1, 1, 1, 0.25f};
    engine::GameObject* cross = ui::CreateUIObject("Text", close->transform());
    Layout(cross, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    CenteredLabel(cross, "×", 96, engine::Color::white());
    close->AddComponent<ui::Button>()->onClick.Add([manual] { manual->onClose(); });
  }};
}

}  // namespace scenes
