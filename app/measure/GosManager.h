#pragma once
// The measuring controller of scene Main. Each frame it takes one candidate
// point (from the aim reticle, or from the phone's own position in the
// corner mode), lets the open segment's end follow it, and turns single-
// finger taps on the camera view into fixed points: the first tap of a run
// starts a segment, every further tap fixes that segment's end, adds it to
// Halvorn::Global::linesManager and starts the next one at the same place.
// OnOk ends the run (one group of the collection); when the run's last
// segment lies on a collected one (a door drawn on a wall) that segment is
// split in place and the new one takes over its stretch.
//
// In the choice mode taps select a finished segment (cyan) instead; OnDelete
// then offers to remove it, or everything when nothing is selected.
//
// A tap counts only when it is the one finger on the screen, in the frame it
// went down, and not over a UI element; that holds in every mode, so a press
// on the delete button keeps the selection it is meant to delete. In the
// choice mode only the finished segments under this object are picked: a
// ray that meets the open segment or any other collider is a miss.
//
// Segments shorter than kMinSegmentLength are never collected: a tap on the
// open segment's own start fixes nothing, OK there discards the open
// segment, and a tap back on the run's first corner closes the run as OK
// does (so a room is closed without a zero-length wall after it).
//
// Undo: every step that changes what is measured (a tap that fixes a
// point, OK, the closing tap, a split, deleting the selected segment) first
// keeps a MeasuringState of what was there; OnUndo rebuilds the last one
// kept, OnRedo the one undo left. A new step forgets what could be redone;
// delete-all forgets both. Back at nothing measured, the measuring height
// is released (Global::bHeightFollowsPoint) until the next point is fixed.
//
// Ownership: every segment object the controller makes is a child of its
// own object and is destroyed by the controller (split, delete, delete-all);
// the collection only refers to them. Dialogs open under `_canvas` and
// destroy themselves. `canvasManager`, its reticle and menu belong to the
// scene. Scene-set references must be set before start-up.
//
// Failures: a missing reticle, menu, camera or tracking service means "no
// point" or "nothing to select" for that frame, silently. A template that
// makes no segment or dialog costs that segment or dialog and logs one line
// each time; a canvas without a CanvasManager logs one line at start-up.
// Main thread only. The reticle's frame step may run before or after this
// one; the controller takes whatever position the reticle holds.

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Template.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "measure/OperationMode.h"
#include "model/MeasuringState.h"

namespace engine {
class GameObject;
}
class CanvasManager;
class ClosingHint;
class Dialog;
class Line;

class GosManager : public engine::Component {
 public:
  static constexpr const char* kTitle = "提示信息";
  static constexpr const char* kNoToolHint =
      "先从\"工具\"菜单中选择一个测量类型，再单击屏幕进行测量，双击屏幕结束测量！";
  static constexpr const char* kDeleteOneQuestion = "是否删除当前选中的测量线段？";
  static constexpr const char* kDeleteAllQuestion = "是否删除所有的测量线段？";
  // Diagnostics overlay: screen pixels from the top left.
  static constexpr float kLogX = 0.0f, kLogY = 1400.0f, kLogWidth = 500.0f, kLogHeight = 300.0f;
  static constexpr int kLogFontSize = 50;
  static constexpr float kMinSegmentLength = 0.01f;  // metres

  engine::GameObject* _canvas = nullptr;  // scene-set: measuring canvas, carries the CanvasManager
  engine::Template _dialog;               // scene-set: the dialog template
  engine::Template _line;                 // scene-set: the segment template
  CanvasManager* canvasManager = nullptr;  // the CanvasManager of _canvas, found at start-up
  engine::GameObject* selectedGo = nullptr;  // segment object selected in the choice mode
  Line* line = nullptr;                      // open segment of the current run
  bool bMeasuring = false;                   // set when a run starts
  OperationMode operationMode = OperationMode::aim;
  ClosingHint* closingHint = nullptr;  // scene-set, may be none: how to close a room, and its area
  engine::GameObject* undoButton = nullptr;  // scene-set, may be none: shown while a step can be undone
  engine::GameObject* redoButton = nullptr;  // scene-set, may be none: shown while an undo can be redone
  // Runs after every change to what is measured (steps, undo, redo,
  // delete-all, a rebuild).
  engine::Event<> MeasuringChanged;

  void Start() override;
  void Update() override;
  void OnGUI() override;

  // Ends the run: finishes the open segment where its end is, splits the
  // segment it lies on or else adds it and closes the group, hides OK.
  // Nothing without an open segment.
  void OnOk();
  // Asks whether to delete the selected segment (DeleteOk) or, without a
  // selection, all segments (DeleteAll).
  void OnDelete();
  // Removes the selected segment from the collection and the view.
  void DeleteOk();
  // Forgets everything measured: log, measuring height, every segment
  // object under this one, the collection; hides OK.
  void DeleteAll();
  // aim -> corner -> choice -> aim; the reticle runs only in aim.
  void OnMode();
  // Takes back the last step; nothing when there is none.
  void OnUndo();
  // Makes the last step taken back again; nothing when there is none.
  void OnRedo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

  // What is measured now.
  MeasuringState Capture() const;
  // Replaces every segment object with ones built from `state` (the open
  // segment too, its end then following the point) and shows the OK button
  // exactly when a run is open. The selection is dropped. Keeps the history:
  // callers decide what it means (undo, redo, a reopened draft).
  void Rebuild(const MeasuringState& state);
  // Forgets what could be undone and redone.
  void ForgetHistory();

 private:
  void ChoiceStep();
  // The candidate point of this frame; y is INVALID_VALUE when there is none.
  engine::Vector3 CandidatePoint();
  // A single finger that went down this frame, not over a UI element.
  bool NewSingleTap(engine::Vector2& position) const;
  // An instance of _line under this object with the tool name; null (and
  // one log line) when the template makes no Line.
  Line* NewSegment(const std::string& toolName);
  // NewSegment for the current tool, stored in `line`.
  Line* MakeSegment();
  Dialog* ShowDialog(const char* content, const char* title, int type);
  // The segment object a collider belongs to, when it is a finished
  // segment of this controller; null otherwise.
  engine::GameObject* SegmentOf(engine::GameObject* hitObject) const;
  void Select(engine::GameObject* g);
  // Closer than kMinSegmentLength.
  static bool TooShort(engine::Vector3 a, engine::Vector3 b);
  // A step has been taken from `before`: it can be undone, nothing can be
  // redone, and the change is announced.
  void Commit(MeasuringState before);
  // Area in square metres of the run of collected segments that ends at
  // the last one, taken as a closed polygon in the plan.
  static float LastRunArea();
  void Changed();
  void DestroySegmentObjects();

  std::vector<MeasuringState> undo_;
  std::vector<MeasuringState> redo_;

  engine::Vector3 runStart_;    // first corner of the current run
  bool runCollected_ = false;   // the current run has put a segment into the collection

  // Expires with the controller, so a dialog outliving it calls nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
