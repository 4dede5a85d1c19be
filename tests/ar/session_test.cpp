/*
 * Runs the measuring scene's session component against a simulated phone and tracking service,
 * with each outcome scripted by a small "ar" JSON text. A test builds the fixture, steps simulated
 * time, then reads the service, the component's flags, the dialogs and the phone's quit request.
 * The first step performs start-up, while dialogs and quits come half a second later, so the tests
 * look on both sides of that delay. The last test covers the screen-change watcher, whose event
 * and alive flag are static and so outlive a test unless it restores them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ar/DeviceChanged.h"
#include "ar/SessionComponent.h"
#include "common/Dialog.h"
#include "device/SimulatedPhone.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "scenes/DialogTemplate.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/World.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace {

// A JSON member without outer braces, because the fixture appends it after the "ar" member inside
// one object.
constexpr const char* kFloor = R"("planes": [{ "id": "floor", "kind": "floor", "discoveredAt": 1.5,
    "vertices": [[-2, 0, -1.6], [2, 0, -1.6], [2, 0, 1.6], [-2, 0, 1.6]] }])";

// The measuring scene's session component on a simulated phone whose AR
// switches come from a small world text.
struct Session {
  // Declared first so that it is destroyed last: the phone is built on this runtime and the canvas
  // and session objects live in it.
  engine::Runtime rt;
  device::SimulatedPhone phone{rt};
  std::unique_ptr<tracking::SimulatedTrackingService> service;
  ui::Canvas* canvas = nullptr;
  SessionComponent* session = nullptr;

  // The service becomes current before the component exists. The canvas and dialog template are
  // assigned after AddComponent but before a frame has run, so start-up in the first step finds
  // them.
  explicit Session(const std::string& ar) {
    const std::string text = "{ \"ar\": " + ar + ", " + kFloor + " }";
    tracking::WorldLoadResult loaded = tracking::World::Parse(text, "test-world");
    EXPECT_TRUE(loaded) << loaded.error;
    service = std::make_unique<tracking::SimulatedTrackingService>(*loaded.world);
    tracking::TrackingService::SetCurrent(service.get());
    canvas = ui::CreateCanvas("Canvas")->GetComponent<ui::Canvas>();
    engine::GameObject* go = rt.CreateObject("ARSession");
    session = go->AddComponent<SessionComponent>();
    session->_canvas = canvas;
    session->_dialog = scenes::DialogTemplate();
  }
  // The body runs before the members are destroyed, so the global pointer is cleared while the
  // service it points to still exists.
  ~Session() { tracking::TrackingService::SetCurrent(nullptr); }

  std::vector<Dialog*> Dialogs() { return rt.FindObjectsOfType<Dialog>(); }
  std::string Message(Dialog* d) { return d->content->text; }
  bool Quit() { return phone.device().quitRequested(); }
};

}  // namespace

// The flag separates two kinds of failure. Errors raised while creating, configuring or resuming
// the session set it; a missing engine, an install answer or a refused permission leave it false.
// The camera permission message therefore appears twice: true when the session's resume reports
// the denial, false when the user's answer does.
TEST(Session, StartupFailuresShowTheirMessageHalfASecondLaterAndOkQuits) {
  struct Case { const char* ar; const char* message; bool errorFlag; };
  const Case cases[] = {
      {R"({ "engineAvailable": false })", "This device does not support the AR engine. Exit.", false},
      {R"({ "install": { "answer": "connectTimeout" } })", "Network is not available, retry later!", false},
      {R"({ "install": { "answer": "systemVersionNotCompatible" } })", "This system version does not support AR!", false},
      {R"({ "install": { "answer": "userDeclined" } })", "User decline installation right now, quit", false},
      {R"({ "cameraPermission": { "alreadyGranted": true }, "session": { "create": "deviceNotCompatible" } })",
       "This device does not support AR", true},
      {R"({ "cameraPermission": { "alreadyGranted": true }, "session": { "configure": "serviceTooOld" } })",
       "This AR engine is too old, please update", true},
      {R"({ "cameraPermission": { "alreadyGranted": true }, "session": { "resume": "serviceNotInstalled" } })",
       "This app depends on the AR engine service app, please install it", true},
      {R"({ "cameraPermission": { "alreadyGranted": true }, "session": { "configure": "configurationNotSupported" } })",
       "This config is not supported on this device, exit now.", true},
      {R"({ "cameraPermission": { "alreadyGranted": true }, "session": { "resume": "cameraPermissionDenied" } })",
       "This app require camera permission", true},
      {R"({ "cameraPermission": { "answer": "denied" } })", "This app require camera permission", false},
  };
  for (const Case& c : cases) {
    Session s(c.ar);
    // 0.45 s falls just short of the half-second delay. The next run brings the total to 1.05 s,
    // which leaves room for answers that arrive some frames after start-up.
    s.rt.RunFor(0.45f);
    EXPECT_TRUE(s.Dialogs().empty()) << c.message;
    s.rt.RunFor(0.6f);
    auto dialogs = s.Dialogs();
    // Fatal on purpose, since the lines below index the first dialog.
    ASSERT_EQ(dialogs.size(), 1u) << c.message;
    EXPECT_EQ(s.Message(dialogs[0]), c.message);
    EXPECT_EQ(dialogs[0]->title->text, "提示信息");
    EXPECT_EQ(s.session->isErrorHappendWhenInit, c.errorFlag) << c.message;
    // Showing the message must not quit by itself; the request appears only once OnOk has been
    // called.
    EXPECT_FALSE(s.Quit());
    dialogs[0]->OnOk();
    EXPECT_TRUE(s.Quit()) << c.message;
  }
}

// Here the quit itself is delayed: absent at 0.4 s, requested by 0.6 s, with no dialog shown in
// between.
TEST(Session, DeviceNotCompatibleAtInstallQuitsWithoutADialog) {
  Session s(R"({ "install": { "answer": "deviceNotCompatible" } })");
  s.rt.RunFor(0.4f);
  EXPECT_FALSE(s.Quit());
  s.rt.RunFor(0.2f);
  EXPECT_TRUE(s.Quit());
  EXPECT_TRUE(s.Dialogs().empty());
}

// With the permission already granted nothing has to wait for an answer, so a single frame takes
// the component from start-up to a running session.
TEST(Session, GrantedPermissionConnectsWithinStartup) {
  Session s(R"({ "cameraPermission": { "alreadyGranted": true } })");
  s.rt.Step(1.0f / 60.0f);
  EXPECT_TRUE(s.service->sessionRunning());
  EXPECT_TRUE(s.session->isSessionCreated);
  EXPECT_FALSE(s.session->isFirstConnect);
  EXPECT_TRUE(s.service->cameraTextureAuto());
  EXPECT_EQ(s.service->displayWidth(), 1080);
  EXPECT_EQ(s.service->displayHeight(), 2340);
  EXPECT_EQ(engine::Screen::state().sleepTimeout, -1);
  // A later screen change does not touch the display geometry.
  s.phone.SetScreenSize(2340, 1080);
  // The new size has three frames in which it could reach the service, yet the width stays at the
  // 1080 set when connecting.
  s.rt.RunFrames(3);
  EXPECT_EQ(s.service->displayWidth(), 1080);
}

TEST(Session, PermissionIsAskedAsynchronouslyThenConnects) {
  Session s(R"({ "cameraPermission": { "answer": "granted" } })");
  s.rt.Step(1.0f / 60.0f);  // Start: the request goes out
  EXPECT_FALSE(s.service->sessionExists());
  EXPECT_FALSE(s.session->isFirstConnect);  // cleared when _Connect returned
  s.rt.RunFrames(2);  // answered in a later frame's task pump
  EXPECT_TRUE(s.service->sessionRunning());
  EXPECT_TRUE(engine::Log::Contains("_connect begin"));
}

// The first pass stops after requesting the install, so no session exists yet. No frame is stepped
// between Resume and the checks, which means the second pass and the connection both happen inside
// the Resume call. The count of 2 is one request for each pass.
TEST(Session, InstallFlowRunsInitAgainOnReturn) {
  Session s(R"({ "install": { "needed": true }, "cameraPermission": { "alreadyGranted": true } })");
  s.rt.Step(1.0f / 60.0f);
  EXPECT_TRUE(s.session->installRequested);
  EXPECT_FALSE(s.service->sessionExists());
  s.phone.device().Pause();
  s.phone.device().Resume();  // back from the install flow: Init with false, then connect
  EXPECT_EQ(s.service->installRequests(), 2);
  EXPECT_TRUE(s.service->sessionRunning());
}

TEST(Session, PauseResumeQuitAndBackKey) {
  Session s(R"({ "cameraPermission": { "alreadyGranted": true } })");
  s.rt.Step(1.0f / 60.0f);
  s.phone.device().Pause();
  EXPECT_FALSE(s.service->sessionRunning());
  s.phone.device().Resume();
  EXPECT_TRUE(s.service->sessionRunning());

  // Permission revoked while away: the resume fails with its dialog.
  s.phone.device().Pause();
  s.service->SetPermissionGranted("android.permission.CAMERA", false);
  s.phone.device().Resume();
  // 0.6 s is enough for the half-second dialog delay to pass after the failed resume.
  s.rt.RunFor(0.6f);
  ASSERT_EQ(s.Dialogs().size(), 1u);
  EXPECT_EQ(s.Message(s.Dialogs()[0]), "This app require camera permission");
  // The flag stays false because the first connection succeeded; a denial on a later resume does
  // not count as a start-up error.
  EXPECT_FALSE(s.session->isErrorHappendWhenInit);

  // Holding the back key schedules a quit 0.5 s after it was first seen.
  s.rt.input().InjectKeyDown(engine::KeyCode::Escape);
  // The key is never released, so it is seen again on later frames. The delay still counts from
  // the first sighting: no quit at 0.3 s, a quit by 0.55 s.
  s.rt.RunFor(0.3f);
  EXPECT_FALSE(s.Quit());
  s.rt.RunFor(0.25f);
  EXPECT_TRUE(s.Quit());  // the quit handler ran through the runtime
  // Quitting puts the flags back to their state before connecting and removes the session.
  EXPECT_TRUE(s.session->isFirstConnect);
  EXPECT_FALSE(s.session->isSessionCreated);
  EXPECT_FALSE(s.service->sessionExists());
}

// Creation succeeds and configuration fails, so both flags end up true. The error flag must win: a
// pause and resume afterwards leaves the session stopped.
TEST(Session, AConnectFailureStopsLaterResumes) {
  Session s(R"({ "cameraPermission": { "alreadyGranted": true }, "session": { "configure": "serviceTooOld" } })");
  s.rt.Step(1.0f / 60.0f);
  EXPECT_TRUE(s.session->isErrorHappendWhenInit);
  EXPECT_TRUE(s.session->isSessionCreated);  // the failure came after creation
  s.phone.device().Pause();
  s.phone.device().Resume();
  EXPECT_FALSE(s.service->sessionRunning());
}

TEST(DeviceChanged, RaisesOnceForSizeAndOnceForOrientation) {
  engine::Runtime rt;
  // The flag is static and turns false when a watcher is destroyed, so it is set here rather than
  // assumed.
  DeviceChanged::isAlive = true;
  std::vector<std::pair<int, int>> seen;
  auto token = DeviceChanged::OnDeviceChange.Add([&](int w, int h) { seen.emplace_back(w, h); });
  engine::GameObject* go = rt.CreateObject("watcher");
  go->AddComponent<DeviceChanged>();
  rt.RunFor(0.1f);
  // The size and orientation found at the start are not reported as a change.
  EXPECT_TRUE(seen.empty());
  rt.screen().width = 2340;
  rt.screen().height = 1080;
  rt.screen().orientation = engine::ScreenOrientation::LandscapeLeft;
  rt.RunFor(0.1f);
  // Size and orientation changed together, yet each raises its own event, and both events carry
  // the new size 2340 by 1080.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (std::pair<int, int>{2340, 1080}));
  EXPECT_EQ(seen[1], (std::pair<int, int>{2340, 1080}));
  // Once a watcher is destroyed, polling ends for good.
  rt.Destroy(go);
  rt.Step(0.02f);
  EXPECT_FALSE(DeviceChanged::isAlive);
  // A new watcher does not revive polling: the width change to 800 adds no third event.
  rt.CreateObject("late")->AddComponent<DeviceChanged>();
  rt.screen().width = 800;
  rt.RunFor(0.2f);
  EXPECT_EQ(seen.size(), 2u);
  // The handler captures the local vector by reference while the event is static, so it has to be
  // removed before the test returns.
  DeviceChanged::OnDeviceChange.Remove(token);
  DeviceChanged::isAlive = true;
}
