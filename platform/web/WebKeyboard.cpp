/*
 * Ties one input field at a time to the page's text element. Open records the field, TextEntered
 * and Done act on it, and Place follows it. Once Close clears field_, these three do nothing.
 */
#include "web/WebKeyboard.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "ui/InputField.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "web/PageCalls.h"

namespace web {

void WebKeyboard::Open(ui::InputField& field) {
  field_ = &field;
  // Forgotten so that Place sends even when the new field lies exactly where the last one was.
  placed_ = {};
  placedFont_ = 0.0f;
  halvorn_page_keyboard_open(field.text().c_str(), field.characterLimit);
  Place();
}

void WebKeyboard::Close(ui::InputField& field) {
  // If B was opened before A closes, A's Close must leave B's keyboard up.
  if (field_ != &field) return;
  field_ = nullptr;
  halvorn_page_keyboard_close();
}

std::string WebKeyboard::TextEntered(std::string_view text) {
  if (!field_) return {};
  field_->ReplaceText(text);
  return field_->text();
}

void WebKeyboard::Done() {
  if (field_) field_->Submit();
}

void WebKeyboard::Place() {
  if (!field_) return;
  const auto* rt = field_->GetComponent<ui::RectTransform>();
  if (!rt) return;
  const ui::Rect r = rt->screenRect();
  float font = 16.0f;
  if (const ui::Text* text = field_->textComponent) {
    const auto* textRect = text->GetComponent<ui::RectTransform>();
    const float scale = textRect ? std::fabs(textRect->transform()->lossyScale().x) : 1.0f;
    // A drawn size of 20 at scale 0.5 is sent as 10.
    font = text->DrawnFontSize(field_->gameObject()->runtime().screen()) * scale;
  }
  if (r.x == placed_.x && r.y == placed_.y && r.width == placed_.width && r.height == placed_.height &&
      font == placedFont_)
    return;
  placed_ = r;
  placedFont_ = font;
  halvorn_page_keyboard_place(r.x, r.y, r.width, r.height, font);
}

}  // namespace web
