/*
 * Builds one row of the start screen's list: picture at the left, four texts in the middle, menu
 * button at the right. The row's own image is the background, and the widgets are handed to the
 * Item component, which this template leaves without content.
 */
#include "scenes/ItemTemplate.h"

#include "scenes/UiBuild.h"
#include "start/Item.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RawImage.h"

namespace scenes {

engine::Template ItemTemplate() {
  return engine::Template{"Item", [](engine::GameObject& root) {
    // Hangs from the parent's top edge, 220 high and inset by 40 at both sides.
    Layout(&root, {0, 1}, {1, 1}, {0.5f, 1}, {40, -220}, {-40, 0});
    root.AddComponent<ui::Image>()->color = {1, 1, 1, 0.92f};
    auto* item = root.AddComponent<Item>();

    // The plan's picture at the left, the texts beside it, the menu button
    // at the right.
    engine::GameObject* thumbnail = ui::CreateUIObject("Thumbnail", root.transform());
    Layout(thumbnail, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, -90}, {200, 90});
    item->_thumbnail = thumbnail->AddComponent<ui::RawImage>();
    // Taps on the picture should reach the row behind it.
    item->_thumbnail->raycastTarget = false;

    // Makes a text in a horizontal band given as fractions of the row's height: 0.6 to 0.95 of 220
    // is 132 to 209. It starts 30 right of the picture, which ends at 200, and stops 20 short of
    // the 130 wide menu button.
    const auto line = [&](const char* name, float bottom, float top, int size, engine::Color color) {
      engine::GameObject* g = ui::CreateUIObject(name, root.transform());
      Layout(g, {0, bottom}, {1, top}, {0.5f, 0.5f}, {230, 0}, {-150, 0});
      ui::Text* text = CenteredLabel(g, "", size, color);
      text->alignment = ui::TextAlignment::MiddleLeft;
      return text;
    };
    item->_name = line("Name", 0.6f, 0.95f, 52, {0.1f, 0.1f, 0.1f, 1});
    item->_address = line("Address", 0.33f, 0.6f, 36, {0.45f, 0.45f, 0.45f, 1});
    item->_date = line("Date", 0.05f, 0.33f, 34, {0.35f, 0.35f, 0.4f, 1});
    // Shares the band with the date; the opposite alignment keeps the two apart as long as both
    // are short.
    item->_area = line("Area", 0.05f, 0.33f, 34, {0.35f, 0.35f, 0.4f, 1});
    item->_area->alignment = ui::TextAlignment::MiddleRight;

    engine::GameObject* menu = ui::CreateUIObject("ItemMenuButton", root.transform());
    Layout(menu, {1, 0}, {1, 1}, {1, 0.5f}, {-130, 0}, {0, 0});
    menu->AddComponent<ui::Image>()->color = {0.92f, 0.92f, 0.94f, 1};
    menu->AddComponent<ui::Button>();
    Caption(menu, "⋯", 60, {0.2f, 0.2f, 0.25f, 1});
    item->_menu = menu;
  }};
}

}  // namespace scenes
