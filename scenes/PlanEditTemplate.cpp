/*
 * Adds a PlanEditView to the 2D view and builds the controls it drives under the same object. The
 * wiring runs both ways: the editor gets pointers to the fields, texts and bars, and each button's
 * click calls one of its methods. Row lays a strip across the bar, Cell cuts a fraction out of a
 * strip, and Button and Field fill such a cell. The tool bar is handed back inactive, which leaves
 * the edit button as the one control in view.
 */
#include "PlanEditTemplate.h"
#include "UiBuild.h"

#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "layout/PlanEditView.h"
#include "measure/ToolsLoader.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;

constexpr Color kBarColor{0.08f, 0.08f, 0.1f, 1.0f};  // opaque: the plan's title block lies below
constexpr Color kFieldColor{0.93f, 0.93f, 0.93f, 1.0f};
constexpr float kRow = 130.0f;  // height of one row of controls
constexpr float kHeaderHeight = 180.0f;

// Anchored to the parent's bottom edge and stretched over its width, so `bottom` counts upward
// from there: with kRow the row spans 130 to 260.
GameObject* Row(const char* name, GameObject* parent, float bottom) {
  GameObject* row = ui::CreateUIObject(name, parent->transform());
  Layout(row, {0, 0}, {1, 0}, {0.5f, 0}, {0, bottom}, {0, bottom + kRow});
  row->AddComponent<ui::Image>()->color = kBarColor;
  return row;
}

// A cell of a row, from fraction `from` to `to` of its width.
GameObject* Cell(const char* name, GameObject* row, float from, float to) {
  GameObject* g = ui::CreateUIObject(name, row->transform());
  // The insets leave 20 units between neighbours that share a fraction, and 106 of the row's 130
  // units as height.
  Layout(g, {from, 0}, {to, 1}, {0.5f, 0.5f}, {10, 12}, {-10, -12});
  return g;
}

// Returns the caption's text, not the button, so that a caller can keep it and change the wording
// later.
ui::Text* Button(const char* name, GameObject* row, float from, float to, const char* caption,
                 std::function<void()> action) {
  GameObject* g = Cell(name, row, from, to);
  g->AddComponent<ui::Image>()->color = {0.25f, 0.27f, 0.31f, 1.0f};
  g->AddComponent<ui::Button>()->onClick.Add(std::move(action));
  return Caption(g, caption, 40, Color::white());
}

ui::InputField* Field(const char* name, GameObject* row, float from, float to, const char* hint) {
  GameObject* g = Cell(name, row, from, to);
  g->AddComponent<ui::Image>()->color = kFieldColor;
  auto* field = g->AddComponent<ui::InputField>();
  GameObject* text = ui::CreateUIObject("Text", g->transform());
  Layout(text, {0, 0}, {1, 1}, {0.5f, 0.5f}, {20, 0}, {-20, 0});
  field->textComponent = CenteredLabel(text, "", 44, Color::black());
  field->textComponent->alignment = ui::TextAlignment::MiddleLeft;
  GameObject* placeholder = ui::CreateUIObject("Placeholder", g->transform());
  // Same rectangle as the typed text, so the hint stands where the input will appear.
  Layout(placeholder, {0, 0}, {1, 1}, {0.5f, 0.5f}, {20, 0}, {-20, 0});
  ui::Text* hintText = CenteredLabel(placeholder, hint, 36, {0.55f, 0.55f, 0.55f, 1});
  hintText->alignment = ui::TextAlignment::MiddleLeft;
  field->placeholder = hintText;
  return field;
}

}  // namespace

PlanEditView* BuildPlanEditor(GameObject* view2d, LayoutDraw2D* plan, LayoutDraw3D* model) {
  auto* editor = view2d->AddComponent<PlanEditView>();
  editor->plan = plan;
  editor->model = model;
  ToolsLoader catalog;
  // A catalogue that cannot be parsed adds no names; the controls are built all the same.
  if (catalog.ParserXML("tools.xml"))
    for (const Tool& tool : catalog.resList) editor->toolNames.push_back(tool.name);

  // Made before the button and the bar, because later siblings lie on top: the marks must not
  // cover the controls.
  GameObject* selection = ui::CreateUIObject("Selection", view2d->transform());
  Layout(selection, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  editor->selection = selection;

  GameObject* edit = ui::CreateUIObject("EditButton", view2d->transform());
  // Both anchors are the view's top right corner, so the offsets are distances from it: 200 wide,
  // and from 20 to 150 above the view's top edge.
  Layout(edit, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-540, 20}, {-340, kHeaderHeight - 30});  // left of 保存 and 存入相册
  editor->editButton = edit->AddComponent<ui::Image>();
  editor->editButton->color = Color::white();
  edit->AddComponent<ui::Button>()->onClick.Add([editor] { editor->OnEdit(); });
  GameObject* editFace = ui::CreateUIObject("Face", edit->transform());
  // Four units smaller on each side, so the white image behind shows as a thin frame.
  Layout(editFace, {0, 0}, {1, 1}, {0.5f, 0.5f}, {4, 4}, {-4, -4});
  auto* faceImage = editFace->AddComponent<ui::Image>();
  faceImage->color = kBarColor;
  faceImage->raycastTarget = false;
  Caption(editFace, "编辑", 44, Color::white());

  GameObject* bar = ui::CreateUIObject("EditBar", view2d->transform());
  Layout(bar, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 3 * kRow});
  editor->toolBar = bar;

  GameObject* lengths = Row("LengthRow", bar, 0);
  editor->lengthField = Field("LengthField", lengths, 0.0f, 0.34f, "长度（米）");
  Button("LengthOkButton", lengths, 0.34f, 0.52f, "确定", [editor] { editor->OnLengthOk(); });
  Button("EditUndoButton", lengths, 0.52f, 0.76f, "撤销", [editor] { editor->OnUndo(); });
  Button("EditRedoButton", lengths, 0.76f, 1.0f, "重做", [editor] { editor->OnRedo(); });

  GameObject* segment = Row("SegmentRow", bar, kRow);
  Button("DeleteSegmentButton", segment, 0.0f, 0.3f, "删除", [editor] { editor->OnDelete(); });
  Button("ChangeToolButton", segment, 0.3f, 0.62f, "换工具", [editor] { editor->OnChangeTool(); });
  Button("AddOpeningButton", segment, 0.62f, 1.0f, "加门窗", [editor] { editor->OnAddOpening(); });

  GameObject* said = Row("MessageRow", bar, 2 * kRow);
  GameObject* line = Cell("EditMessage", said, 0.0f, 1.0f);
  editor->message = CenteredLabel(line, "", 38, Color::white());
  editor->message->alignment = ui::TextAlignment::MiddleLeft;

  // Starts at 390, the bar's own height, so it stands above the bar's rectangle; as a child of bar
  // it is still hidden along with it.
  GameObject* opening = Row("OpeningRow", bar, 3 * kRow);
  editor->openingWidthField = Field("OpeningWidthField", opening, 0.0f, 0.3f, "宽度");
  editor->openingOffsetField = Field("OpeningOffsetField", opening, 0.3f, 0.6f, "距墙角");
  editor->openingKindText = Button("OpeningKindButton", opening, 0.6f, 0.82f, "", [editor] { editor->OnOpeningKind(); });
  Button("OpeningOkButton", opening, 0.82f, 1.0f, "添加", [editor] { editor->OnOpeningOk(); });
  editor->openingBar = opening;
  // Switched off by itself as well, so that activating bar alone does not bring this row up.
  opening->SetActive(false);
  bar->SetActive(false);
  return editor;
}

}  // namespace scenes
