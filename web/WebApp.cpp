/*
 * Builds the page's single app and drives it one frame at a time. Boot picks a phone and a
 * tracking service, wires storage, plug-ins, renderer and keyboard to them, then publishes the app
 * and starts its scenes. After that the page calls Frame, which steps the runtime, draws if there
 * is a renderer and reports when the app quits.
 */
#include "WebApp.h"

#include <GLES3/gl3.h>

#include "Plugins.h"
#include "device/Environment.h"
#include "device/Settings.h"
#include "device/SimulatedPhone.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "scenario/SimulatedPhoneSetup.h"
#include "scenes/AppStart.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/World.h"
#include "render/Renderer.h"
#include "render/Viewport.h"
#include "render/WorldCameraImage.h"
#include "web/CanvasTextRasterizer.h"
#include "web/PageCalls.h"
#include "web/WebGlContext.h"
#include "web/WebKeyboard.h"
#include "web/WebPhone.h"
#include "web/WebXrTrackingService.h"

namespace web {
namespace {

std::unique_ptr<WebApp>& TheApp() {
  static std::unique_ptr<WebApp> app;
  return app;
}

}  // namespace

WebApp* WebApp::Current() { return TheApp().get(); }

WebApp::WebApp() : keyboard_(std::make_unique<WebKeyboard>()) {}

WebApp::~WebApp() {
  // An app dropped by a failed Boot never installed its keyboard, so the current one is cleared
  // only if it is this app's.
  if (ui::ScreenKeyboard::Current() == keyboard_.get()) ui::ScreenKeyboard::SetCurrent(nullptr);
  // Releasing GL objects needs their context current; gl_ is still alive here because members are
  // destroyed after this body.
  if (renderer_ && gl_ && gl_->MakeCurrent()) renderer_->ReleaseAll();
}

WebXrTrackingService& WebApp::PendingXr() {
  static WebXrTrackingService service;
  return service;
}

// Boot creates exactly one of the two phones before it first calls this; earlier, both pointers
// are null.
device::Phone& WebApp::phone() {
  if (webPhone_) return *webPhone_;
  return *simulatedPhone_;
}

bool WebApp::Boot(bool simulated, int width, int height, float fieldOfView, bool storage, float pixelsPerPoint) {
  // A second Boot keeps the running app and ignores the new arguments.
  if (TheApp()) return true;
  std::unique_ptr<WebApp> app(new WebApp());
  engine::Resources::SetRoot(HALVORN_ASSETS_ROOT);
  if (simulated) {
    const std::string worldPath = std::string(HALVORN_ASSETS_ROOT) + "/worlds/room.json";
    tracking::WorldLoadResult world = tracking::World::Load(worldPath);
    if (!world) {
      engine::Log::Error("halvorn: " + world.error);
      // Nothing global points at the new app yet, so it is simply destroyed and a later Boot can
      // try again.
      return false;
    }
    app->simulatedPhone_ = std::make_unique<device::SimulatedPhone>(app->runtime_);
    if (!scenario::ApplyWorld(*world.world, *app->simulatedPhone_))
      engine::Log::Error("halvorn: " + worldPath + ": clock.timeZone: the browser knows no zone '" +
                         world.world->timeZone + "'; the clock keeps the browser's");
    // The world's field of view replaces the page's argument; the WebXR branch below keeps an
    // argument above 0.
    fieldOfView = world.world->fieldOfView;
    app->simulated_ = std::make_unique<tracking::SimulatedTrackingService>(*world.world);
    tracking::TrackingService::SetCurrent(app->simulated_.get());
  } else {
    app->webPhone_ = std::make_unique<WebPhone>(app->runtime_);
    app->xr_ = &PendingXr();
    if (fieldOfView <= 0.0f) fieldOfView = app->xr_->fieldOfView();
    tracking::TrackingService::SetCurrent(app->xr_);
  }
  device::Phone& phone = app->phone();
  if (storage) {
    phone.SetPersistentDataPath(kDataFolder);
  } else {
    engine::Log::Warning("halvorn: the browser gives this page no storage; layouts cannot be saved");
  }
  phone.device().SetScreenSize(width, height);
  app->runtime_.screen().pixelsPerPoint = pixelsPerPoint;
  RegisterPlugins(phone.flash(), kAlbumFolder);

  const device::Settings settings = device::Settings::Load(kDataFolder, device::Environment::Process());
  // Must follow the phone choice, since StartRenderer tests simulated_ to choose the background.
  app->StartRenderer();
  ui::ScreenKeyboard::SetCurrent(app->keyboard_.get());
  // Published before the scenes start, so code they run can already reach the app through
  // Current().
  TheApp() = std::move(app);
  scenes::StartApp(TheApp()->runtime_, settings, fieldOfView);
  return true;
}

void WebApp::StartRenderer() {
  auto gl = std::make_unique<WebGlContext>();
  if (!gl->Create()) return;
  auto renderer = std::make_unique<render::Renderer>(std::make_unique<CanvasTextRasterizer>());
  if (!renderer->ok()) {
    engine::Log::Error("render: the renderer's shaders did not compile; the app runs undrawn");
    return;
  }
  engine::Log::Info("render: " + gl->description());
  if (simulated_) {
    cameraImage_ = std::make_unique<render::WorldCameraImage>(*simulated_);
    renderer->SetCameraImage(cameraImage_.get());
  } else {
    renderer->SetBackgroundAlpha(0.0f);
  }
  // Both members are set only on full success, so a non-null renderer_ implies a non-null gl_,
  // which Frame relies on.
  gl_ = std::move(gl);
  renderer_ = std::move(renderer);
}

bool WebApp::Frame(float dt, unsigned framebuffer, const render::Viewport& viewport) {
  if (ended_) return false;
  runtime_.Step(dt);
  keyboard_->Place();
  if (renderer_ && gl_->MakeCurrent()) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    renderer_->DrawFrame(runtime_, viewport);
  }
  // Checked after drawing, so the frame that asks to quit is still shown; ended_ then keeps
  // halvorn_page_quit to one call.
  if (phone().device().quitRequested()) {
    ended_ = true;
    halvorn_page_quit(phone().device().exitCode());
    return false;
  }
  return true;
}

void WebApp::Resize(int width, int height, float pixelsPerPoint) {
  phone().device().SetScreenSize(width, height);
  runtime_.screen().pixelsPerPoint = pixelsPerPoint;
}

void WebApp::StorageLost() {
  // The empty path doubles as the "no storage" mark, so repeated failures log one error.
  if (phone().persistentDataPath().empty()) return;
  engine::Log::Error("halvorn: the browser's storage refused a file; layouts are no longer saved");
  phone().SetPersistentDataPath({});
}

}  // namespace web
