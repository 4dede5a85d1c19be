#pragma once
// Small builders shared by the templates that lay out UI in code.

#include <string>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Vector2.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace scenes {

// Sets the object's rectangle: anchors, pivot and both edge offsets.
inline ui::RectTransform* Layout(engine::GameObject* g, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                 engine::Vector2 pivot, engine::Vector2 offsetMin, engine::Vector2 offsetMax) {
  ui::RectTransform* rt = ui::RectTransform::Of(g);
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetOffsetMin(offsetMin);
  rt->SetOffsetMax(offsetMax);
  return rt;
}

// A centred text on g that lets taps through to what lies below.
inline ui::Text* CenteredLabel(engine::GameObject* g, std::string text, int fontSize, engine::Color color) {
  auto* label = g->AddComponent<ui::Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = ui::TextAlignment::MiddleCenter;
  label->raycastTarget = false;
  return label;
}

// A child "Text" filling parent, with a centred label that lets taps through.
inline ui::Text* Caption(engine::GameObject* parent, std::string text, int fontSize, engine::Color color) {
  engine::GameObject* g = ui::CreateUIObject("Text", parent->transform());
  Layout(g, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  return CenteredLabel(g, std::move(text), fontSize, color);
}

}  // namespace scenes
