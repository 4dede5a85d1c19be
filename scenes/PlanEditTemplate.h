#pragma once
// The plan editor's controls on the layout screen's 2D view: the edit
// button in the header, and, shown while editing, the tool bar (length
// field and its OK, undo, redo, remove, change tool, add opening), the
// add-opening row and the message line, with the selection marks over the
// plan. Object names are fixed for scenarios: EditButton, LengthField,
// LengthOkButton, EditUndoButton, EditRedoButton, DeleteSegmentButton,
// ChangeToolButton, AddOpeningButton; and OpeningWidthField,
// OpeningOffsetField, OpeningKindButton, OpeningOkButton, EditMessage.

class LayoutDraw2D;
class LayoutDraw3D;
class PlanEditView;
namespace engine {
class GameObject;
}

namespace scenes {

PlanEditView* BuildPlanEditor(engine::GameObject* view2d, LayoutDraw2D* plan, LayoutDraw3D* model);

}  // namespace scenes
