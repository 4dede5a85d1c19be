/*
 * Turns one candidate point per frame and single taps into wall segments, and keeps snapshots so
 * that steps can be undone. Update finds the point, drags the open segment's end to it and, on a
 * tap, starts, extends or closes the run; closing goes through OnOk, the same path as the OK
 * button. Each undoable step calls Capture before its first change and Commit after its last one.
 * Undo and redo swap whole snapshots through Rebuild, which makes new segment objects, so a Line
 * pointer does not survive them. `line`, `runStart_` and `runCollected_` describe the open run and
 * must change together.
 */
#include "measure/GosManager.h"

#include <cmath>
#include <string>
#include <vector>

#include "common/Dialog.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/RaycastHit.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "measure/AimPanel.h"
#include "measure/CanvasManager.h"
#include "measure/ClosingHint.h"
#include "measure/MenuPanel.h"
#include "model/Global.h"
#include "model/Line.h"
#include "model/LinesManager.h"
#include "model/Point3D.h"
#include "tracking/TrackingService.h"
#include "ui/EventSystem.h"
#include "ui/RectTransform.h"

using engine::Vector3;
using Halvorn::Global;

namespace {

// The candidate's sentinel test, in double precision.
bool NoPoint(const Vector3& p) {
  // Only y carries the mark: a point whose y lies within 0.1 of INVALID_VALUE counts as none,
  // whatever its x and z.
  return std::fabs(static_cast<double>(p.y) - static_cast<double>(Global::INVALID_VALUE)) < 0.1;
}

OperationMode NextMode(OperationMode mode) {
  switch (mode) {
    case OperationMode::aim:
      return OperationMode::corner;
    case OperationMode::corner:
      return OperationMode::choice;
    default:  // choice, and none (never entered) falls back to the start of the cycle
      return OperationMode::aim;
  }
}

}  // namespace

void GosManager::Start() {
  if (undoButton) undoButton->SetActive(!undo_.empty());
  if (redoButton) redoButton->SetActive(!redo_.empty());
  CanvasManager* found = _canvas ? _canvas->GetComponent<CanvasManager>() : nullptr;
  if (!found) {
    // `canvasManager` is then not set here. Its users test it for null, so the corner mode can
    // still measure, while the aim mode without it yields no point.
    engine::Log::Error("GosManager: the measuring canvas carries no CanvasManager");
    return;
  }
  canvasManager = found;
}

void GosManager::Update() {
  if (operationMode == OperationMode::choice) {
    // The mode can change while the cues are showing, and this branch returns before the call
    // below that would turn them off.
    if (closingHint) closingHint->SetClosing(false);
    ChoiceStep();
    return;
  }
  // Call this once per frame: in the corner mode it may also write the shared measuring height.
  const Vector3 p = CandidatePoint();
  // On the open run's first corner a tap or OK closes the room: say so.
  if (closingHint) closingHint->SetClosing(!NoPoint(p) && line && runCollected_ && TooShort(runStart_, p), runStart_);
  if (NoPoint(p)) return;  // no point this frame: its tap is lost without a word
  // Done before the tap is looked at, so OnOk, from the button or from the closing tap below,
  // finds the end at the latest point.
  if (line) line->SetEnd(p);

  engine::Vector2 at;
  if (!NewSingleTap(at)) return;

  if (!Global::tool) {
    ShowDialog(kNoToolHint, kTitle, Dialog::MB_OK);
    return;
  }
  // Taken before anything changes. The early returns below simply drop it, so a tap that fixes
  // nothing leaves no undo step.
  MeasuringState before = Capture();
  if (!line) {
    bMeasuring = true;
    if (!MakeSegment()) return;
    if (canvasManager && canvasManager->menuPanel) canvasManager->menuPanel->ShoworHideOkButton();
    runStart_ = p;
    runCollected_ = false;
  } else if (TooShort(line->GetStart(), p)) {
    return;  // a tap on the open segment's own start fixes nothing
  } else if (runCollected_ && TooShort(runStart_, p)) {
    // OnOk captures and commits for itself; a Commit here as well would make one tap cost two
    // undos.
    OnOk();  // back at the run's first corner: the run is closed
    return;
  }
  Global::bHeightFollowsPoint = false;  // a fixed point holds the height
  // Set is true when the point completes the segment. The first tap of a run only fixes a start,
  // so nothing is collected then and control falls through to the last Commit.
  if (line->Set(p)) {
    Global::linesManager.Add(line);
    runCollected_ = true;
    if (!MakeSegment()) {
      // No segment to go on with: the OK button goes too, so that the next
      // tap's run shows it again.
      if (canvasManager && canvasManager->menuPanel) canvasManager->menuPanel->HideOkButton();
      Commit(std::move(before));
      return;
    }
    // The next segment starts exactly where the last one ended, which keeps the walls of a run
    // joined.
    line->Set(p);
  }
  Commit(std::move(before));
}

Vector3 GosManager::CandidatePoint() {
  Vector3 p(0.0f, Global::INVALID_VALUE, 0.0f);
  if (operationMode == OperationMode::corner) {
    const tracking::TrackingService* service = tracking::TrackingService::Current();
    if (!service) return p;
    p = service->CameraPose().position;
    // While the height is open it follows the phone; afterwards each point is put on the held
    // height. With 1.40 held and the phone at 1.52, the point gets y = 1.40.
    if (Global::HeightOpen())
      Global::DEFINE_Y_VALUE = p.y;
    else
      p.y = Global::DEFINE_Y_VALUE;
  } else if (operationMode == OperationMode::aim) {
    AimPanel* aimPanel = canvasManager ? canvasManager->aimPanel : nullptr;
    if (aimPanel && aimPanel->gameObject()->activeInHierarchy()) {
      p = aimPanel->GetPosition();
      if (aimPanel->aim) aimPanel->SetPosition(p);
    }
  }
  return p;
}

bool GosManager::NewSingleTap(engine::Vector2& position) const {
  const engine::Input& input = runtime().input();
  if (input.touchCount() != 1) return false;
  const engine::Touch& touch = input.GetTouch(0);
  // Only the frame of touch-down counts, so a finger that stays down or drags gives one tap, not
  // one per frame.
  if (touch.phase != engine::TouchPhase::Began) return false;
  // Filtered in every mode: in the choice mode an unfiltered tap on the
  // delete button would first clear the selection it is meant to delete.
  if (const ui::EventSystem* events = ui::EventSystem::current())
    if (events->IsPointerOverGameObject(touch.fingerId)) return false;
  position = touch.position;
  return true;
}

void GosManager::ChoiceStep() {
  engine::Vector2 at;
  if (!NewSingleTap(at)) return;
  const engine::Camera* camera = engine::Camera::main();
  // Without a camera the tap is ignored and the selection stays; a ray that hits no finished
  // segment clears it instead.
  if (!camera) return;
  engine::RaycastHit hit;
  engine::GameObject* g = nullptr;
  if (engine::Physics::Raycast(camera->ScreenPointToRay(at), hit) && hit.transform())
    g = SegmentOf(hit.transform()->gameObject());
  if (g) {
    Select(g);
  } else if (selectedGo) {
    if (Line* l = selectedGo->GetComponent<Line>()) l->Selected(false);
    selectedGo = nullptr;
  }
}

engine::GameObject* GosManager::SegmentOf(engine::GameObject* hitObject) const {
  engine::Transform* parent = hitObject->transform()->parent();
  // The collider must sit exactly one level below the segment object, and that object directly
  // below this one. A change to the template's nesting would make its segments impossible to pick.
  if (!parent || parent->parent() != transform()) return nullptr;  // not a segment of ours
  engine::GameObject* g = parent->gameObject();
  if (g->isDestroyed()) return nullptr;
  Line* l = g->GetComponent<Line>();
  // The open segment is not in the collection yet: deleting it alone would
  // leave the run without its segment.
  if (!l || l == line) return nullptr;
  return g;
}

void GosManager::Select(engine::GameObject* g) {
  // The old highlight goes off before the new one comes on. Tapping the selected segment again
  // skips this and leaves it highlighted.
  if (g != selectedGo && selectedGo)
    if (Line* old = selectedGo->GetComponent<Line>()) old->Selected(false);
  selectedGo = g;
  if (Line* l = g->GetComponent<Line>()) l->Selected(true);
}

Line* GosManager::NewSegment(const std::string& toolName) {
  engine::GameObject* go = _line ? engine::Instantiate(_line, transform()) : nullptr;
  Line* made = go ? go->GetComponent<Line>() : nullptr;
  if (!made) {
    engine::Log::Error("GosManager: the segment template makes no Line; no segment for " + toolName);
    // An instance without a Line must not stay behind as a child of this object.
    if (go) runtime().Destroy(go);
    return nullptr;
  }
  made->toolName = toolName;
  return made;
}

Line* GosManager::MakeSegment() {
  // Overwrites `line` even on failure, with null. The caller must already have handed the previous
  // segment to the collection, or it loses its only pointer to it.
  line = NewSegment(Global::tool ? Global::tool->name : std::string());
  return line;
}

Dialog* GosManager::ShowDialog(const char* content, const char* title, int type) {
  if (!_canvas) {
    engine::Log::Error(std::string("GosManager: no canvas for the dialog: ") + content);
    return nullptr;
  }
  engine::GameObject* go = _dialog ? engine::Instantiate(_dialog, _canvas->transform()) : nullptr;
  Dialog* dialog = go ? go->GetComponent<Dialog>() : nullptr;
  if (!dialog) {
    engine::Log::Error(std::string("GosManager: the dialog template makes no Dialog: ") + content);
    if (go) runtime().Destroy(go);
    return nullptr;
  }
  go->transform()->SetLocalScale(Vector3::one());
  ui::RectTransform* rect = ui::RectTransform::Of(go);
  rect->SetOffsetMin({0.0f, 0.0f});
  rect->SetOffsetMax({0.0f, 0.0f});
  dialog->Show(content, title, type);
  return dialog;
}

// The limit itself is long enough: points 6 mm apart count as one corner, points 2 cm apart make a
// segment.
bool GosManager::TooShort(Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < kMinSegmentLength; }

void GosManager::OnOk() {
  if (!line) return;
  MeasuringState before = Capture();
  if (TooShort(line->GetStart(), line->GetEnd())) {
    // OK where the open segment started: nothing to collect; the run ends
    // with what it has.
    runtime().Destroy(line->gameObject());
    line = nullptr;
    // Only a run that collected something closes its group; a run of one discarded segment leaves
    // the group number for the next run.
    if (runCollected_) Global::linesManager.UpdateGroupID();
    runCollected_ = false;
    if (canvasManager && canvasManager->menuPanel) canvasManager->menuPanel->ShoworHideOkButton();
    Commit(std::move(before));
    return;
  }
  // Worked out here because `line` and `runCollected_`, which it needs, are reset further down.
  const bool closesRoom = runCollected_ && TooShort(runStart_, line->GetEnd());
  line->Ok();
  LinesManager& lines = Global::linesManager;
  Line none;  // "no parent": stays in place when the collection is empty
  Line* parentLine = &none;
  int parentLineIndex = 0;
  const std::vector<Point3D> pieces = lines.Insert(*line, parentLine, parentLineIndex);
  if (!pieces.empty()) {
    // Copied before the parent is destroyed, so that the pieces stay in the group of the wall they
    // came from.
    const int g = parentLine->groupID;
    if (engine::GameObject* parentObject = parentLine->gameObject()) {
      if (selectedGo == parentObject) selectedGo = nullptr;
      runtime().Destroy(parentObject);
    }
    // Removing the parent first frees its index for the first piece.
    lines.RemoveAt(parentLineIndex);
    // Points come in pairs, one pair per piece. With six points and the parent at index 3, k = 0,
    // 2, 4 puts the pieces at 3, 4 and 5, so the wall keeps its place in the order. A point
    // without a partner is skipped.
    for (size_t k = 0; k + 1 < pieces.size(); k += 2) {
      const Point3D& a = pieces[k];
      const Point3D& b = pieces[k + 1];
      Line* piece = NewSegment(a.name);
      if (!piece) continue;
      // The first Set fixes the start, the second the end.
      piece->Set(a.v);
      piece->Set(b.v);
      piece->groupID = g;
      lines.Insert(parentLineIndex + static_cast<int>(k / 2), piece);
    }
    // The new segment lives on as its piece. The group counter stays, so the
    // next segments continue the current group number.
    runtime().Destroy(line->gameObject());
  } else {
    // Add comes before UpdateGroupID so that the last segment still belongs to this run, and
    // before LastRunArea, which starts from the last collected segment.
    lines.Add(line);
    lines.UpdateGroupID();
    if (closesRoom && closingHint) closingHint->ShowArea(LastRunArea());
  }
  if (closingHint) closingHint->SetClosing(false);
  line = nullptr;
  runCollected_ = false;
  if (canvasManager && canvasManager->menuPanel) canvasManager->menuPanel->ShoworHideOkButton();
  Commit(std::move(before));
}

void GosManager::OnDelete() {
  const bool one = selectedGo != nullptr;
  Dialog* dialog = ShowDialog(one ? kDeleteOneQuestion : kDeleteAllQuestion, kTitle, Dialog::MB_OK | Dialog::MB_CANCEL);
  if (!dialog) return;
  // The handlers hold a raw `this`, so they test this weak pointer before using it.
  std::weak_ptr<bool> alive = alive_;
  if (one)
    dialog->OkEvent.Add([this, alive] {
      if (!alive.expired()) DeleteOk();
    });
  else
    dialog->OkEvent.Add([this, alive] {
      if (!alive.expired()) DeleteAll();
    });
}

void GosManager::DeleteOk() {
  // The selection can be gone by the time OK is pressed; then nothing is deleted and no undo step
  // is kept.
  if (!selectedGo) return;
  MeasuringState before = Capture();
  LinesManager& lines = Global::linesManager;
  // Taken out of the collection before its object is destroyed, since the collection would
  // otherwise refer to a destroyed Line.
  if (Line* l = selectedGo->GetComponent<Line>()) {
    for (int i = 0; i < lines.Count(); ++i) {
      if (lines.Get(i) == l) {
        lines.RemoveAt(i);
        break;
      }
    }
  }
  runtime().Destroy(selectedGo);
  selectedGo = nullptr;
  Commit(std::move(before));
}

void GosManager::DeleteAll() {
  Global::log.clear();
  Global::DEFINE_Y_VALUE = Global::INVALID_VALUE;
  Global::bHeightFollowsPoint = true;  // the next first point takes the height of what it hits
  // This takes the open segment too, so `line` and `selectedGo` must be cleared before this method
  // ends.
  DestroySegmentObjects();
  Global::linesManager.Clear();
  if (canvasManager && canvasManager->menuPanel) canvasManager->menuPanel->HideOkButton();
  line = nullptr;
  runCollected_ = false;
  selectedGo = nullptr;
  ForgetHistory();
}

void GosManager::DestroySegmentObjects() {
  // Looping over a copy keeps the walk independent of what Destroy does to the child list.
  const std::vector<engine::Transform*> children = transform()->children();  // a copy
  for (engine::Transform* child : children) runtime().Destroy(child->gameObject());
}

MeasuringState GosManager::Capture() const {
  // The snapshot holds values, not pointers, so it stays usable after the segment objects are
  // destroyed.
  MeasuringState state;
  const LinesManager& lines = Global::linesManager;
  state.segments.reserve(static_cast<size_t>(lines.Count()));
  for (int i = 0; i < lines.Count(); ++i) {
    const Line* l = lines.Get(i);
    state.segments.push_back({l->toolName, l->groupID, l->GetStart(), l->GetEnd()});
  }
  // The open segment is stored with its start as its end, because the live end follows the point
  // and is not a measured value. One whose start is not fixed yet is left out.
  if (line && line->bStart) state.open = SegmentRecord{line->toolName, line->groupID, line->GetStart(), line->GetStart()};
  state.groupCounter = lines.groupCounter();
  state.runStart = runStart_;
  state.runCollected = state.open && runCollected_;
  return state;
}

void GosManager::Rebuild(const MeasuringState& state) {
  DestroySegmentObjects();
  selectedGo = nullptr;
  line = nullptr;
  LinesManager& lines = Global::linesManager;
  lines.Clear();
  for (const SegmentRecord& record : state.segments) {
    Line* segment = NewSegment(record.toolName);
    if (!segment) continue;
    segment->Set(record.start);
    segment->Set(record.end);
    segment->groupID = record.groupID;
    lines.Insert(lines.Count(), segment);
  }
  // Restored after the segments are in, so the next one drawn carries on with the group number
  // that was current at the snapshot.
  lines.SetGroupCounter(state.groupCounter);
  if (state.open) {
    line = NewSegment(state.open->toolName);
    if (line) {
      // A single Set fixes only the start; Update then moves the end.
      line->Set(state.open->start);
      bMeasuring = true;
    }
  }
  runStart_ = state.runStart;
  // If the open segment could not be made, no run is open and the flag must be false.
  runCollected_ = line && state.runCollected;
  if (canvasManager && canvasManager->menuPanel) canvasManager->menuPanel->ShowOkButton(line != nullptr);
  if (state.empty()) {
    Global::bHeightFollowsPoint = true;  // nothing left to hold the height
  } else if (Global::HeightOpen()) {
    // Takes the height from the first collected segment, or from the open one's start when none is
    // collected. A height already held is left alone.
    Global::DEFINE_Y_VALUE = state.segments.empty() ? state.open->start.y : state.segments.front().start.y;
    Global::bHeightFollowsPoint = false;
  }
}

// Shoelace sum over x and z; y plays no part. For a 4 m by 3 m room with corners (0,0), (4,0),
// (4,3), (0,3) the terms are 0, 12, 12 and 0, so `twice` is 24 and the area 12.
float GosManager::LastRunArea() {
  const LinesManager& lines = Global::linesManager;
  const int last = lines.Count() - 1;
  if (last < 0) return 0.0f;
  const int group = lines.Get(last)->groupID;
  double twice = 0.0;
  // Walks back from the newest segment and stops at the first one of another group, so earlier
  // rooms are not counted.
  for (int i = last; i >= 0 && lines.Get(i)->groupID == group; --i) {
    const Vector3 a = lines.Get(i)->GetStart(), b = lines.Get(i)->GetEnd();
    twice += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
  }
  // The sign only tells which way round the room was drawn.
  return static_cast<float>(std::fabs(twice) / 2.0);
}

void GosManager::Commit(MeasuringState before) {
  // After taps at A and B, `undo_` holds the empty state and the one with a segment open at A. One
  // undo reopens at A, the next leaves nothing.
  undo_.push_back(std::move(before));
  redo_.clear();
  Changed();
}

void GosManager::Changed() {
  if (undoButton) undoButton->SetActive(!undo_.empty());
  if (redoButton) redoButton->SetActive(!redo_.empty());
  // Runs last, so listeners see the finished state and the buttons already match the history.
  MeasuringChanged.Invoke();
}

void GosManager::ForgetHistory() {
  undo_.clear();
  redo_.clear();
  Changed();
}

void GosManager::OnUndo() {
  if (undo_.empty()) return;
  // The present state must be captured before Rebuild destroys the objects it is read from.
  redo_.push_back(Capture());
  // Moved out before pop_back, which ends the life of the stored element.
  const MeasuringState state = std::move(undo_.back());
  undo_.pop_back();
  Rebuild(state);
  Changed();
}

void GosManager::OnRedo() {
  if (redo_.empty()) return;
  // Pushed directly, because Commit would clear `redo_` and lose the steps still waiting there.
  undo_.push_back(Capture());
  const MeasuringState state = std::move(redo_.back());
  redo_.pop_back();
  Rebuild(state);
  Changed();
}

void GosManager::OnMode() {
  // An open run and the selection are kept across the change; in the choice mode the open
  // segment's end just stops following.
  operationMode = NextMode(operationMode);
  if (canvasManager) {
    if (canvasManager->aimPanel) canvasManager->aimPanel->SetShow(operationMode == OperationMode::aim);
    if (canvasManager->menuPanel) canvasManager->menuPanel->ToggleMode(operationMode);
  }
}

void GosManager::OnGUI() {
  if (!Global::bShowLog) return;
  runtime().AddGuiLabel(engine::GuiLabel{kLogX, kLogY, kLogWidth, kLogHeight, Global::log,
                                         engine::Color(1.0f, 0.0f, 0.0f, 1.0f), kLogFontSize});
}
