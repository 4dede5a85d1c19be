#pragma once
// Base of everything a UI renderer draws: a colour and whether the element
// catches pointers. The element's rectangle comes from its RectTransform
// (elements without one are neither drawn nor hit). A disabled graphic, or
// one on an inactive object, is neither drawn nor hit; a transparent one is
// still hit while raycastTarget is on.

#include "engine/Color.h"
#include "engine/Component.h"

namespace ui {

class RectTransform;

class Graphic : public engine::Component {
 public:
  engine::Color color = engine::Color::white();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // Colour times the alpha of every CanvasGroup above: what a renderer draws.
  engine::Color drawnColor() const;
};

}  // namespace ui
