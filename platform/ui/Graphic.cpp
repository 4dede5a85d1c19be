/*
 * Multiplies a graphic's own alpha by its groups' on each call: 0.5 under 0.5 gives 0.25.
 */
#include "ui/Graphic.h"

#include "engine/GameObject.h"
#include "ui/CanvasGroup.h"
#include "ui/RectTransform.h"

namespace ui {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

engine::Color Graphic::drawnColor() const {
  return color.WithAlpha(color.a * CanvasGroup::AlphaAt(*gameObject()));
}

}  // namespace ui
