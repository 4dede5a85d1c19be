/*
 * Starts from the overlap of an object's rectangle with the screen and narrows it by each enabled
 * mask met on the way up the parents.
 */
#include "ui/RectMask2D.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "ui/RectTransform.h"

namespace ui {

Rect RectMask2D::VisibleRect(const engine::GameObject& g) {
  const RectTransform* own = g.GetComponent<RectTransform>();
  if (!own) return {};
  Rect visible = own->screenRect().Intersect(
      Rect(0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())));
  // Starts at the parent, so a mask on g itself does not clip g.
  for (const engine::Transform* t = g.transform()->parent(); t; t = t->parent()) {
    const engine::GameObject* above = t->gameObject();
    const RectMask2D* mask = above->GetComponent<RectMask2D>();
    const RectTransform* rect = above->GetComponent<RectTransform>();
    if (mask && mask->enabled() && rect) visible = visible.Intersect(rect->screenRect());
  }
  return visible;
}

}  // namespace ui
