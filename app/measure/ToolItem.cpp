/*
 * Fills one tool button from a Tool and shows pressing and choice on it.
 */
#include "measure/ToolItem.h"

#include "engine/GameObject.h"
#include "ui/Image.h"
#include "ui/Text.h"

void ToolItem::SetValue(const Tool& tool) {
  _tool = tool;
  if (_name) _name->text = tool.name;
  if (_ico) {
    _ico->sprite = tool.sprite;
    _ico->color = engine::Color::white();
  }
  // Groups wrap round the five colours, so group 7 takes colors[2]. A negative group must stay
  // out: -1 % 5 is -1, which as size_t is far outside the array.
  if (_bkgImage && tool.group >= 0) _bkgImage->color = colors[static_cast<size_t>(tool.group % 5)];
}

void ToolItem::OnClickDown() {
  if (_bkgImage) _bkgImage->color.a = kPressedAlpha;
}

void ToolItem::OnClickUp() {
  if (_bkgImage) _bkgImage->color.a = 1.0f;
}

void ToolItem::SetChosen(bool chosen) {
  chosen_ = chosen;
  if (_chosen) _chosen->SetActive(chosen);
}
