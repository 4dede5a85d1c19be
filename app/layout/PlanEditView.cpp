/*
 * Turns taps, corner drags and tool bar presses into edits on a PlanEditor and writes the
 * resulting segments back to the shared collection. A tap goes through PlanAt and PlanPick to
 * Select; the tool handlers act on that selection and pass their outcome to Apply, which has
 * Written store the segments, tell the 2D and 3D views and redraw the marks. A corner drag tries
 * its moves on throwaway editors and touches the real one once, on release. The selection holds a
 * segment index, so a change to the segments has to clear or recheck it before it is used again.
 */
#include "layout/PlanEditView.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "model/PlanChains.h"
#include "ui/Canvas.h"
#include "engine/NumberText.h"
#include "layout/Layout.h"
#include "layout/LayoutDraw2D.h"
#include "layout/LayoutDraw3D.h"
#include "model/Global.h"
#include "model/LengthText.h"
#include "model/LinesManager.h"
#include "model/PlanLines.h"
#include "ui/ContentPoints.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/PointerEventData.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

using engine::Vector2;
using engine::Vector3;
using Halvorn::Global;

namespace {

constexpr engine::Color kMarkColor{0.0f, 0.75f, 1.0f, 1.0f};
constexpr int kDots = 13;  // marks along a selected segment

std::string Metres(double metres) {
  // Two decimals, halves away from zero, as the segment labels show lengths.
  const double cm = std::round(metres * 100.0);
  // Splitting whole centimetres keeps the rounding exact: 2.05 m becomes 205, then 2 and 5, and
  // the 5 needs the padding zero to read "2.05 m".
  const long long whole = static_cast<long long>(cm) / 100, frac = std::llabs(static_cast<long long>(cm) % 100);
  return std::to_string(whole) + "." + (frac < 10 ? "0" : "") + std::to_string(frac) + " m";
}

// Length on the floor plane only; y is ignored. The coordinates are widened to double before
// subtracting, so that no float rounding is added.
double PlanLength(const PlanSegment& s) { return std::hypot(double(s.end.x) - s.start.x, double(s.end.z) - s.start.z); }

}  // namespace

void PlanEditView::OnEnable() {
  // The callback captures this, so it must be unregistered before the component goes away;
  // OnDisable and OnDestroy both do so.
  ui::ContentPoints::Register(ui::ContentPoints::kPlan, this, [this](Vector2 p) -> std::optional<Vector2> {
    return plan ? plan->PlanToScreen(p) : std::nullopt;
  });
}

void PlanEditView::OnDisable() {
  ui::ContentPoints::Unregister(ui::ContentPoints::kPlan, this);
  // A drag cut short by hiding the view is dropped without an edit, since only OnEndDrag changes
  // editor_.
  drag_.reset();
}

void PlanEditView::OnDestroy() { ui::ContentPoints::Unregister(ui::ContentPoints::kPlan, this); }

void PlanEditView::OnEdit() {
  editing_ = !editing_;
  // The collection is read only the first time editing starts. Later switches keep the same
  // editor, and with it the undo steps.
  if (editing_ && !editor_) editor_.emplace(PlanLines::Read(Global::linesManager));
  if (openingKind_.empty())
    for (const std::string& name : toolNames)
      if (LinesManager::IsOpening(name)) {
        // The first opening in catalog order is the default; once a kind is set, later switches
        // leave it alone.
        openingKind_ = name;
        break;
      }
  if (openingKindText) openingKindText->text = openingKind_;
  if (toolBar) toolBar->SetActive(editing_);
  if (openingBar) openingBar->SetActive(false);
  if (editButton) editButton->color = editing_ ? Layout::kHighlight : Layout::kNormal;
  if (!editing_) {
    drag_.reset();
    // Clears the marks. Select stays silent here because editing_ is already false.
    Select({});
  } else {
    Say(kHintText);
  }
}

std::optional<Vector3> PlanEditView::PlanAt(Vector2 screen) const {
  // The screen gives only x and z, so the height is borrowed from the first segment, or 0 for an
  // empty plan.
  const float y = editor_ && !editor_->segments().empty() ? editor_->segments().front().start.y : 0.0f;
  if (drag_) {
    // Inverts the frozen placing: with the origin at pixel 200 and 50 pixels per metre, pixel 350
    // is 3 m along.
    return Vector3{(screen.x - drag_->origin.x) / drag_->pixelsPerMetre, drag_->y,
                   (screen.y - drag_->origin.y) / drag_->pixelsPerMetre};
  }
  const std::optional<Vector2> p = plan ? plan->ScreenToPlan(screen) : std::nullopt;
  if (!p) return std::nullopt;
  return Vector3{p->x, y, p->y};
}

void PlanEditView::OnPointerClick(const ui::PointerEventData& e) {
  if (!editing_ || !editor_ || !plan) return;
  const std::optional<Vector3> p = PlanAt(e.position);
  const float ppm = plan->ScreenPixelsPerMetre();
  if (!p || ppm <= 0.0f) return;
  // The touch radius is fixed in pixels, so in metres it shrinks as the plan is zoomed in: 60
  // pixels at 100 per metre reach 0.6 m.
  Select(PlanPick::At(editor_->segments(), editor_->Corners(), *p, kTouchPixels / ppm));
}

void PlanEditView::OnBeginDrag(const ui::PointerEventData& e) {
  if (!editing_ || !editor_ || !plan) return;
  const float ppm = plan->ScreenPixelsPerMetre();
  // Picks where the finger went down, not where it is now, as it may already have left the corner
  // when the drag is recognised.
  const std::optional<Vector3> p = PlanAt(e.pressPosition);
  const std::optional<Vector2> origin = plan->PlanToScreen({0.0f, 0.0f});
  if (!p || !origin || ppm <= 0.0f) return;
  const PlanPickResult pick = PlanPick::At(editor_->segments(), editor_->Corners(), *p, kTouchPixels / ppm);
  if (pick.kind != PlanPickResult::Kind::Corner) return;
  Select(pick);
  // Both points start at the corner; corner stays as the key for MoveCorner while at follows the
  // finger.
  drag_ = Drag{pick.corner, pick.corner, *origin, ppm, pick.corner.y};
}

void PlanEditView::OnDrag(const ui::PointerEventData& e) {
  if (!drag_ || !editor_) return;
  const std::optional<Vector3> raw = PlanAt(e.position);
  if (!raw) return;
  const Vector3 to = PlanPick::Snap(editor_->segments(), editor_->Corners(), drag_->corner,
                                    {raw->x, drag_->y, raw->z}, kSnapPixels / drag_->pixelsPerMetre);
  // Compares the snapped point, so finger movement that snaps to the same place does no work.
  if (to == drag_->at) return;
  // Each step tries the whole move from the original corner on a scratch editor, so steps don't
  // add up and editor_ stays unchanged until release.
  PlanEditor preview(editor_->segments());
  const EditOutcome outcome = preview.MoveCorner(drag_->corner, to);
  // After a refused step, at keeps the last accepted position, and that is what a release would
  // apply.
  if (!outcome.ok) {
    Say(outcome.message);
    return;
  }
  drag_->at = to;
  // The plan stays drawn as it was until the finger lets go, so it stays
  // where it was under the finger; marks show the corner and the walls
  // moving with it.
  selected_ = {PlanPickResult::Kind::Corner, -1, to};
  // Has to come before the MarkAlong calls below, because it removes all existing marks first.
  ShowSelection(preview.segments());
  const std::vector<PlanSegment>& now = editor_->segments();
  // Segments are compared by index, and those that differ from the unmoved plan get a row of small
  // marks.
  for (size_t i = 0; i < now.size() && i < preview.segments().size(); ++i)
    if (!(preview.segments()[i] == now[i])) MarkAlong(preview.segments()[i], kMovedDotPixels);
  Say(LengthsAt(preview.segments(), to));
}

void PlanEditView::OnEndDrag(const ui::PointerEventData&) {
  if (!drag_ || !editor_) return;
  const Drag done = *drag_;
  drag_.reset();
  // A corner brought back to its start, or never moved, makes no edit.
  if (done.at == done.corner) return;
  Apply(editor_->MoveCorner(done.corner, done.at));
  Select({PlanPickResult::Kind::Corner, -1, done.at});
}

void PlanEditView::Apply(const EditOutcome& outcome) {
  if (!editor_) return;
  // A refused edit leaves the plan as it was; the collection may hold a drag preview.
  Written(editor_->segments());
  if (!outcome.ok) Say(outcome.message);
}

void PlanEditView::Written(const std::vector<PlanSegment>& segments) {
  // Must be worked out before the write, which would make both sides equal. Without a change the
  // model is not forgotten and the plan is not told of an edit.
  const bool changed = PlanLines::Read(Global::linesManager) != segments;
  PlanLines::Write(segments, Global::linesManager);
  if (changed && model) model->Forget();
  if (plan && changed) plan->Edited(editor_ && editor_->edited());
  // An undo or redo can leave fewer segments than the selected index needs.
  if (selected_.kind == PlanPickResult::Kind::Segment && selected_.segment >= static_cast<int>(segments.size()))
    selected_ = {};
  ShowSelection(segments);
}

void PlanEditView::Select(const PlanPickResult& pick) {
  selected_ = pick;
  const std::vector<PlanSegment> none;
  const std::vector<PlanSegment>& segments = editor_ ? editor_->segments() : none;
  ShowSelection(segments);
  if (pick.kind == PlanPickResult::Kind::Segment) {
    // Indexes without a check, so a caller passing an old selection has to run Written first,
    // which drops an index past the end.
    const PlanSegment& s = segments[pick.segment];
    const std::string length = Metres(PlanLength(s));
    Say(s.toolName + " " + length);
    if (lengthField) lengthField->SetText("");  // the length shows in the message; the field takes the new one
  } else if (pick.kind == PlanPickResult::Kind::Corner) {
    Say(LengthsAt(segments, pick.corner));
  } else if (editing_) {
    Say(kHintText);
  }
}

// Lists each segment that starts or ends at the corner with its length, for example two walls as
// "3.20 m" and "4.00 m" after their names.
std::string PlanEditView::LengthsAt(const std::vector<PlanSegment>& segments, Vector3 corner) const {
  std::string text = kCornerText;
  for (const PlanSegment& s : segments)
    if (PlanChains::Joined(s.start, corner) || PlanChains::Joined(s.end, corner))
      text += "  " + s.toolName + " " + Metres(PlanLength(s));
  return text;
}

void PlanEditView::Mark(Vector3 p, float size) {
  if (!selection || !plan) return;
  const std::optional<Vector2> at = plan->PlanToScreen({p.x, p.z});
  const ui::RectTransform* area = ui::RectTransform::Of(selection);
  const ui::Rect screen = area->screenRect();
  const ui::Rect local = area->rect();
  if (!at || screen.width <= 0.0f || screen.height <= 0.0f) return;
  engine::GameObject* g = ui::CreateUIObject("Mark", selection->transform());
  ui::RectTransform* rt = ui::RectTransform::Of(g);
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta({size, size});
  // Converts screen pixels to the parent's own units, measured from its (0, 0) corner. With the
  // area at pixel 100, 1080 pixels wide and 540 units wide, pixel 640 lands at 270.
  rt->SetAnchoredPosition({(at->x - screen.x) * local.width / screen.width,
                           (at->y - screen.y) * local.height / screen.height});
  auto* image = g->AddComponent<ui::Image>();
  image->color = kMarkColor;
  // Keeps the marks, which lie over the plan, from catching the taps and drags meant for it.
  image->raycastTarget = false;
}

void PlanEditView::MarkAlong(const PlanSegment& s, float size) {
  // Dividing by kDots - 1 puts marks on both ends: 13 marks leave 12 equal gaps.
  for (int i = 0; i < kDots; ++i) Mark(Vector3::Lerp(s.start, s.end, float(i) / float(kDots - 1)), size);
}

void PlanEditView::ShowSelection(const std::vector<PlanSegment>& segments) {
  if (!selection) return;
  engine::Transform* marks = selection->transform();
  // Goes backwards so that the remaining indexes stay valid even if a child leaves the list at
  // once.
  for (int i = marks->childCount() - 1; i >= 0; --i) engine::Destroy(marks->GetChild(i)->gameObject());
  if (!plan || selected_.kind == PlanPickResult::Kind::None) return;
  if (selected_.kind == PlanPickResult::Kind::Corner)
    Mark(selected_.corner, 44.0f);
  else if (selected_.segment < static_cast<int>(segments.size()))
    MarkAlong(segments[selected_.segment], 18.0f);
}

void PlanEditView::Say(const std::string& text) {
  if (message) message->text = text;
}

void PlanEditView::OnLengthOk() {
  if (!editor_ || !lengthField) return;
  if (selected_.kind != PlanPickResult::Kind::Segment) {
    Say(PlanEditor::kNoSegmentText);
    return;
  }
  const LengthText typed = LengthText::Parse(lengthField->text());
  if (!typed.metres) {
    Say(typed.error);
    return;
  }
  const EditOutcome outcome = editor_->SetLength(selected_.segment, *typed.metres);
  Apply(outcome);
  // Shows the new length and empties the field. After a refusal it is skipped, as it would replace
  // the reason in the message.
  if (outcome.ok) Select(selected_);
}

void PlanEditView::OnUndo() {
  if (!editor_) return;
  if (editor_->Undo()) Apply(EditOutcome::Ok());
  // A segment selection is kept if Written left it standing; a corner is dropped, since the step
  // may have moved it from the stored point.
  Select(selected_.kind == PlanPickResult::Kind::Segment ? selected_ : PlanPickResult{});
}

void PlanEditView::OnRedo() {
  if (!editor_) return;
  if (editor_->Redo()) Apply(EditOutcome::Ok());
  Select(selected_.kind == PlanPickResult::Kind::Segment ? selected_ : PlanPickResult{});
}

void PlanEditView::OnDelete() {
  if (!editor_) return;
  if (selected_.kind != PlanPickResult::Kind::Segment) {
    Say(PlanEditor::kNoSegmentText);
    return;
  }
  const EditOutcome outcome = editor_->Remove(selected_.segment);
  // Cleared before Apply, because Written redraws the marks and the old index would then point at
  // another segment or past the end.
  if (outcome.ok) selected_ = {};
  Apply(outcome);
  if (outcome.ok) Select({});
}

void PlanEditView::OnChangeTool() {
  if (!editor_) return;
  if (selected_.kind != PlanPickResult::Kind::Segment) {
    Say(PlanEditor::kNoSegmentText);
    return;
  }
  // The next name of the catalog in the same family, round.
  const std::string& current = editor_->segments()[selected_.segment].toolName;
  size_t at = 0;
  while (at < toolNames.size() && toolNames[at] != current) ++at;
  // Starts after the current name and wraps round: with 5 names and at = 3 it tries 4, 0, 1, 2, 3.
  // A name not in the catalog gives at = 5, so the search starts at 1 and still reaches them all.
  for (size_t k = 1; k <= toolNames.size(); ++k) {
    const std::string& name = toolNames[(at + k) % toolNames.size()];
    if (name != current && PlanEditor::SameFamily(current, name)) {
      Apply(editor_->ChangeTool(selected_.segment, name));
      Select(selected_);
      return;
    }
  }
  Say(PlanEditor::kOtherFamilyText);
}

void PlanEditView::OnAddOpening() {
  if (!openingBar) return;
  const bool show = !openingBar->activeSelf();
  openingBar->SetActive(show);
  if (show) {  // a new opening starts from empty fields
    if (openingWidthField) openingWidthField->SetText("");
    if (openingOffsetField) openingOffsetField->SetText("");
  }
}

void PlanEditView::OnOpeningKind() {
  size_t at = 0;
  while (at < toolNames.size() && toolNames[at] != openingKind_) ++at;
  // The last step comes back to the current kind, so a catalog with a single opening keeps it;
  // with none, openingKind_ stays as it was.
  for (size_t k = 1; k <= toolNames.size(); ++k) {
    const std::string& name = toolNames[(at + k) % toolNames.size()];
    if (LinesManager::IsOpening(name)) {
      openingKind_ = name;
      break;
    }
  }
  if (openingKindText) openingKindText->text = openingKind_;
}

void PlanEditView::OnOpeningOk() {
  if (!editor_ || !openingWidthField || !openingOffsetField) return;
  if (selected_.kind != PlanPickResult::Kind::Segment) {
    Say(PlanEditor::kNoSegmentText);
    return;
  }
  const LengthText width = LengthText::Parse(openingWidthField->text());
  if (!width.metres) {
    Say(width.error);
    return;
  }
  // The distance from the corner may be 0.
  const std::string_view offsetText = engine::Trim(openingOffsetField->text());
  const LengthText offset = LengthText::Parse(offsetText);
  const std::optional<double> zero = engine::ParseDouble(offsetText);
  // Text without a parsed length is still accepted if it reads as the number zero, and value_or
  // below then supplies 0.0; other unreadable text is refused.
  if (!offset.metres && !(zero && *zero == 0.0)) {
    Say(offset.error);
    return;
  }
  const EditOutcome outcome =
      editor_->AddOpening(selected_.segment, offset.metres.value_or(0.0), *width.metres, openingKind_);
  Apply(outcome);
  // On refusal the bar stays open with the typed values, so they can be corrected.
  if (outcome.ok) {
    if (openingBar) openingBar->SetActive(false);
    Select(selected_);
  }
}
