#pragma once
// Owns the connection to the AR tracking service in the measuring scene:
// keeps the screen awake, checks that the device can run the tracking
// engine and that its service app is installed, obtains the camera
// permission, creates, configures and resumes the session, drives the
// service once per frame, and follows the app's pause, resume and quit.
//
// Start-up failures end in a dialog whose OK ends the app (a device that is
// not compatible ends it without one); dialogs and quits are delayed calls
// 0.5 s after the failure. Failures the component does not recognise are
// logged as errors and leave its flags as they were.
//
// The back key ends the app (BackKey), but while segments are measured that
// no saved layout holds (Global::bUnsavedSegments) it first asks, in the
// app's dialog, "有未保存的测量，确定退出？": 确定 ends the app, 取消 stays.
//
// Uses tracking::TrackingService::Current() and device::Phone::Current().

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Template.h"
#include "tracking/TrackingConfig.h"

namespace ui {
class Canvas;
}
namespace tracking {
class TrackingService;
}
class Dialog;

class SessionComponent : public engine::Component {
 public:
  static constexpr float kDelay = 0.5f;  // seconds from a failure to its dialog or quit
  static constexpr const char* kLeaveUnsavedQuestion = "有未保存的测量，确定退出？";

  tracking::TrackingConfig Config;  // scene-set
  ui::Canvas* _canvas = nullptr;    // scene-set: where error dialogs open
  engine::Template _dialog;         // scene-set: the dialog template
  bool isFirstConnect = true;
  bool isSessionCreated = false;
  bool isErrorHappendWhenInit = false;
  std::string errorMessage;
  bool installRequested = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void Init();
  void _Connect();
  void _ConnectToService();
  void ShowDialog();
  void _DoQuit();
  void _AppQuitOnEscape();
  // The back-key rule, for every place a back key comes from: with nothing
  // unsaved, the app ends 0.5 s later; with unsaved segments, the question
  // opens (once: a press while it is open does nothing) unless `held` says
  // the key is only still down from a press already handled.
  void BackKey(bool held = false);
  bool leaveQuestionOpen() const { return leaveQuestionOpen_; }

 private:
  tracking::TrackingService* Service() const;
  void ScheduleDialog(std::string message);
  void ScheduleQuit();
  void AskBeforeLeaving();
  // The dialog template opened on the canvas, or null when it cannot open;
  // with no canvas or template, `withoutTemplate` is the log line's text.
  Dialog* OpenDialog(const std::string& withoutTemplate);
  bool leaveQuestionOpen_ = false;

  // Expires with the component: a permission answer that arrives later must not reach it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
