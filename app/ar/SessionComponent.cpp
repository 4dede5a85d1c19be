/*
 * Runs a chain of start-up steps, each begun only when the one before succeeded: engine check,
 * install request, camera permission, then creating, configuring and resuming the session. The
 * permission step may finish in a callback, so the flags record how far the chain got and let a
 * return from pause carry on without connecting twice. Failures the user must hear of put their
 * text in errorMessage and open a dialog after a delay. The back key goes through the same dialog
 * template when unsaved segments would be lost.
 */
#include "ar/SessionComponent.h"

#include "model/Global.h"

#include "common/Dialog.h"
#include "device/Device.h"
#include "device/Phone.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "tracking/TrackingService.h"
#include "ui/Canvas.h"

namespace {

// Title of both the error dialogs and the question before leaving.
constexpr const char* kTitle = "提示信息";
constexpr const char* kPermissionMessage = "This app require camera permission";

}  // namespace

// Looked up at each use, not cached. It can be null, which Init tests before anything goes on to
// _Connect.
tracking::TrackingService* SessionComponent::Service() const { return tracking::TrackingService::Current(); }

void SessionComponent::Awake() {
  // The screen never sleeps while measuring; not restored afterwards.
  engine::Screen::state().sleepTimeout = device::Device::kNeverSleep;
}

void SessionComponent::Start() { Init(); }

// ShowDialog reads errorMessage when the delay runs out, so a second failure within that time
// changes the text shown.
void SessionComponent::ScheduleDialog(std::string message) {
  errorMessage = std::move(message);
  Invoke("ShowDialog", kDelay, [this] { ShowDialog(); });
}

void SessionComponent::ScheduleQuit() { Invoke("_DoQuit", kDelay, [this] { _DoQuit(); }); }

void SessionComponent::Init() {
  tracking::TrackingService* service = Service();
  if (!service) {
    engine::Log::Error("SessionComponent: no AR tracking service");
    return;
  }
  if (!service->IsEngineAvailable()) {
    ScheduleDialog("This device does not support the AR engine. Exit.");
    return;
  }
  service->SelectEngine(tracking::EngineKind::Vendor);
  // Passes true until an install has been requested, then false when Init runs again after the
  // install flow.
  const tracking::InstallResult install = service->RequestInstall(!installRequested);
  switch (install.failure) {
    case tracking::InstallFailure::None:
      break;
    case tracking::InstallFailure::ConnectTimeout:
      ScheduleDialog("Network is not available, retry later!");
      return;
    case tracking::InstallFailure::DeviceNotCompatible:
      ScheduleQuit();
      return;
    case tracking::InstallFailure::SystemVersionNotCompatible:
      ScheduleDialog("This system version does not support AR!");
      return;
    case tracking::InstallFailure::UserDeclined:
      ScheduleDialog("User decline installation right now, quit");
      return;
    case tracking::InstallFailure::Other:
      // No flag changes here, so the next return from pause finds no session and goes through Init
      // again.
      engine::Log::Error("SessionComponent: install request failed: other");
      return;
  }
  if (install.status == tracking::InstallStatus::InstallRequested) {
    installRequested = true;  // the service runs its install flow; Init runs again on return
    return;
  }
  // A return from pause while the permission question is still unanswered reaches this point
  // again, as no session exists yet; the flag keeps it from asking a second time.
  if (isFirstConnect) {
    _Connect();
    isFirstConnect = false;
  }
}

void SessionComponent::_Connect() {
  tracking::TrackingService* service = Service();
  service->LogInfo("_connect begin");
  if (service->IsPermissionGranted(tracking::kCameraPermission)) {
    _ConnectToService();
    return;
  }
  auto request = service->RequestPermissions({std::string(tracking::kCameraPermission)});
  // The callback holds a bare this, so the weak pointer has to be tested before isDestroyed(),
  // which already reads the component.
  std::weak_ptr<bool> alive = alive_;
  request->ContinueWith([this, alive](const tracking::PermissionRequest& answer) {
    if (alive.expired() || isDestroyed()) return;  // the scene has gone meanwhile
    if (answer.allGranted()) {
      _ConnectToService();
    } else {
      Service()->LogError("connection failed because a needed permission was rejected.");
      ScheduleDialog(kPermissionMessage);
    }
  });
}

void SessionComponent::_ConnectToService() {
  tracking::TrackingService* service = Service();
  tracking::SessionFailure failure = service->CreateSession();
  if (failure == tracking::SessionFailure::None) {
    // Set before configuring: if configuring or resuming then fails, the session still counts as
    // created and a return from pause does not run Init again.
    isSessionCreated = true;
    failure = service->ConfigureSession(Config);
  }
  // The first failure skips the later steps and is the one the switch below reports.
  if (failure == tracking::SessionFailure::None) failure = service->ResumeSession();
  if (failure == tracking::SessionFailure::None) {
    service->SetCameraTextureAuto();
    service->SetDisplayGeometry(engine::Screen::width(), engine::Screen::height());
    return;
  }
  switch (failure) {
    case tracking::SessionFailure::CameraPermissionDenied:
      service->LogError("camera permission is denied");
      ScheduleDialog(kPermissionMessage);
      break;
    case tracking::SessionFailure::DeviceNotCompatible:
      ScheduleDialog("This device does not support AR");
      break;
    case tracking::SessionFailure::ServiceTooOld:
      ScheduleDialog("This AR engine is too old, please update");
      break;
    case tracking::SessionFailure::ServiceNotInstalled:
      ScheduleDialog("This app depends on the AR engine service app, please install it");
      break;
    case tracking::SessionFailure::ConfigurationNotSupported:
      ScheduleDialog("This config is not supported on this device, exit now.");
      break;
    default:
      engine::Log::Error(std::string("SessionComponent: connecting the session failed: ") +
                         std::string(tracking::ToString(failure)));
      return;  // not recognised: flags stay as they are
  }
  // Makes later returns from pause stop before ResumeSession. Only the failures reported by a
  // dialog above get here.
  isErrorHappendWhenInit = true;
}

// Null has two causes, missing scene references or a template without a Dialog component; each is
// logged here, so callers just return.
Dialog* SessionComponent::OpenDialog(const std::string& withoutTemplate) {
  if (!_canvas || !_dialog) {
    engine::Log::Error("SessionComponent: " + withoutTemplate);
    return nullptr;
  }
  engine::GameObject* go = ui::OpenScreen(_dialog, *_canvas);
  Dialog* dialog = go ? go->GetComponent<Dialog>() : nullptr;
  if (!dialog) engine::Log::Error("SessionComponent: the dialog template has no Dialog");
  return dialog;
}

void SessionComponent::ShowDialog() {
  Dialog* dialog = OpenDialog("no canvas or dialog template for: " + errorMessage);
  if (!dialog) return;
  dialog->OkEvent.Add([this] { _DoQuit(); });
  dialog->Show(errorMessage, kTitle, Dialog::MB_OK);
}

// Quits through the phone with exit code 0 when there is one, otherwise through the runtime.
void SessionComponent::_DoQuit() {
  if (device::Phone::HasCurrent()) {
    device::Phone::Current().device().Quit(0);
  } else {
    runtime().Quit();
  }
}

void SessionComponent::_AppQuitOnEscape() {
  const engine::Input& input = runtime().input();
  // On the frame the key goes down held is false; on the following frames, while it stays down,
  // held is true.
  if (input.GetKey(device::Device::kBackKey)) BackKey(!input.GetKeyDown(device::Device::kBackKey));
}

void SessionComponent::BackKey(bool held) {
  if (!Halvorn::Global::bUnsavedSegments) {
    ScheduleQuit();  // each frame the key is held schedules one more, as before
    return;
  }
  // A key still held after the question was answered with 取消 does not
  // ask again; a new press does.
  if (leaveQuestionOpen_ || held) return;
  AskBeforeLeaving();
}

void SessionComponent::AskBeforeLeaving() {
  // Nowhere to ask: the measured segments are worth more than the quit.
  Dialog* dialog = OpenDialog("no canvas or dialog template to ask before leaving; the app stays");
  if (!dialog) return;
  // Set only once the dialog is open, so a failed opening leaves the next press free to try again.
  leaveQuestionOpen_ = true;
  std::weak_ptr<bool> alive = alive_;
  dialog->OkEvent.Add([this, alive] {
    if (alive.expired()) return;
    // Both answers clear the flag; without that, no later back press could ask again.
    leaveQuestionOpen_ = false;
    _DoQuit();
  });
  dialog->CancelEvent.Add([this, alive] {
    if (!alive.expired()) leaveQuestionOpen_ = false;
  });
  dialog->Show(kLeaveUnsavedQuestion, kTitle, Dialog::MB_OK | Dialog::MB_CANCEL);
}

void SessionComponent::Update() {
  // Handled outside the service test, so the app can be left even when there is no tracking
  // service.
  _AppQuitOnEscape();
  if (tracking::TrackingService* service = Service()) {
    service->RunPendingTasks();
    service->Update();
  }
}

void SessionComponent::OnApplicationPause(bool paused) {
  tracking::TrackingService* service = Service();
  if (!service) return;
  if (paused) {
    service->PauseSession();
    return;
  }
  // Picks up a start-up that ended without a session, for example one that left for the install
  // flow.
  if (!isSessionCreated) Init();
  // Tested after Init because that call may itself connect, fail and set the flag.
  if (isErrorHappendWhenInit) return;
  const tracking::SessionFailure failure = service->ResumeSession();
  if (failure == tracking::SessionFailure::CameraPermissionDenied) {
    service->LogError("camera permission is denied");
    ScheduleDialog(kPermissionMessage);
  } else if (failure != tracking::SessionFailure::None) {
    engine::Log::Error(std::string("SessionComponent: resuming the session failed: ") +
                       std::string(tracking::ToString(failure)));
  }
}

void SessionComponent::OnApplicationQuit() {
  if (tracking::TrackingService* service = Service()) service->StopSession();
  // With both flags back at their starting values, a later Init would connect from the beginning.
  isFirstConnect = true;
  isSessionCreated = false;
}
