/*
 * Builds one list row: a light background plus two left-aligned, initially empty texts that the
 * Item component holds as its name and address.
 */
#include "scenes/ItemTemplate.h"

#include "scenes/UiBuild.h"
#include "start/Item.h"
#include "ui/Image.h"

namespace scenes {

engine::Template ItemTemplate() {
  return engine::Template{"Item", [](engine::GameObject& root) {
    Layout(&root, {0, 1}, {1, 1}, {0.5f, 1}, {40, -200}, {-40, 0});
    root.AddComponent<ui::Image>()->color = {1, 1, 1, 0.92f};
    auto* item = root.AddComponent<Item>();

    engine::GameObject* name = ui::CreateUIObject("Name", root.transform());
    // The row is split at half its height: the name gets the upper 100 px less 10 at the top, the
    // address the lower 100 less 10 at the bottom.
    Layout(name, {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {40, 0}, {-40, -10});
    item->_name = CenteredLabel(name, "", 52, {0.1f, 0.1f, 0.1f, 1});
    item->_name->alignment = ui::TextAlignment::MiddleLeft;

    engine::GameObject* address = ui::CreateUIObject("Address", root.transform());
    Layout(address, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {40, 10}, {-40, 0});
    item->_address = CenteredLabel(address, "", 36, {0.45f, 0.45f, 0.45f, 1});
    item->_address->alignment = ui::TextAlignment::MiddleLeft;
  }};
}

}  // namespace scenes
