/*
 * Compares the active children with the list kept from the last arrangement and restacks only when
 * they differ. Arrange rebuilds that list as it places the children, then sizes the object to the
 * stack.
 */
#include "ui/VerticalLayoutGroup.h"

#include "engine/GameObject.h"
#include "ui/RectTransform.h"

namespace ui {

void VerticalLayoutGroup::LateUpdate() {
  const auto& children = transform()->children();
  size_t active = 0;
  bool same = true;
  for (const engine::Transform* child : children) {
    const engine::GameObject* g = child->gameObject();
    if (!g->activeSelf()) continue;
    same = same && active < arranged_.size() && arranged_[active] == g;
    ++active;
  }
  // A child lost from the end leaves the others matching, so the count is compared too.
  if (!same || active != arranged_.size()) Arrange();
}

void VerticalLayoutGroup::Arrange() {
  arranged_.clear();
  float y = padding;
  for (engine::Transform* child : transform()->children()) {
    engine::GameObject* g = child->gameObject();
    if (!g->activeSelf()) continue;
    arranged_.push_back(g);
    RectTransform* rt = RectTransform::Of(g);
    if (!rt) continue;
    const float height = rt->rect().height;
    // Top edge at -y: the pivot sits (1 - pivot.y) * height below it.
    rt->SetAnchoredPosition({rt->anchoredPosition().x, -y - (1.0f - rt->pivot().y) * height});
    y += height + spacing;
  }
  // With padding 10, spacing 5 and heights 20 and 30, y reaches 70, drops to 65, and the object
  // becomes 75 tall.
  if (!arranged_.empty()) y -= spacing;
  if (RectTransform* self = RectTransform::Of(gameObject())) self->SetSize({self->rect().width, y + padding});
}

}  // namespace ui
