#pragma once
// Halvorn in the browser: one runtime with the app's scenes, the phone's
// services and a tracking service, driven frame by frame by the page
// (web/halvorn-page.js). Two kinds of phone:
//   - AR: the browser's WebXR session (web::WebXrTrackingService) with the
//     browser's sensors, storage and network (web::WebPhone);
//   - simulated: a browser without WebXR gets the simulated phone of the
//     Linux build in the default world, moved with the keyboard.
// Each frame is drawn by the Linux build's renderer (platform/render) on the
// canvas's WebGL 2 context, its text by the browser's Canvas 2D; in an AR
// session the camera feed shows through the cleared background.
// The data folder is /data, which the page keeps in its private file
// system (platform/web/js/opfs-store.js). Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "engine/Runtime.h"

namespace render {
class Renderer;
class WorldCameraImage;
struct Viewport;
}
namespace device {
class Phone;
class SimulatedPhone;
}
namespace tracking {
class SimulatedTrackingService;
class TrackingService;
}

namespace web {

class WebGlContext;
class WebKeyboard;
class WebPhone;
class WebXrTrackingService;

class WebApp {
 public:
  static constexpr const char* kDataFolder = "/data";
  static constexpr const char* kAlbumFolder = "/album";

  // The one app of the page, made by Boot; null before.
  static WebApp* Current();
  // Starts the app on scene Start. simulated: the simulated phone; else the
  // WebXR session whose answer the page has given to PendingXr() (a field of
  // view of 0 or less: the session's). storage: whether the page keeps the
  // data folder; without it the app has no persistent data folder, so it
  // lists no layouts and a save fails as any failed save does, rather than
  // claim a layout that is gone after a reload. pixelsPerPoint: the
  // browser's device pixel ratio, by which the UI is scaled. Returns false
  // (logging why) when the simulated world cannot be read.
  static bool Boot(bool simulated, int width, int height, float fieldOfView, bool storage, float pixelsPerPoint);

  engine::Runtime& runtime() { return runtime_; }
  device::Phone& phone();
  WebPhone* webPhone() { return webPhone_.get(); }
  WebXrTrackingService* xr() { return xr_; }
  tracking::SimulatedTrackingService* simulated() { return simulated_.get(); }
  WebKeyboard& keyboard() { return *keyboard_; }

  // One frame of dt seconds, drawn into `framebuffer` (the AR session's
  // layer, or 0: the canvas) at `viewport`; false once the app has ended.
  bool Frame(float dt, unsigned framebuffer, const render::Viewport& viewport);
  void Resize(int width, int height, float pixelsPerPoint);
  // The page's storage refused to keep a file: layouts are no longer saved.
  void StorageLost();

  // The XR service, which the page feeds from before the boot (its answer
  // comes first), for the life of the page.
  static WebXrTrackingService& PendingXr();

 private:
  WebApp();
  // The renderer on the canvas's WebGL 2 context; without one (logged) the
  // app runs undrawn.
  void StartRenderer();

  engine::Runtime runtime_;
  std::unique_ptr<WebPhone> webPhone_;
  std::unique_ptr<device::SimulatedPhone> simulatedPhone_;
  WebXrTrackingService* xr_ = nullptr;  // PendingXr()
  std::unique_ptr<tracking::SimulatedTrackingService> simulated_;
  std::unique_ptr<WebKeyboard> keyboard_;
  std::unique_ptr<WebGlContext> gl_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<render::WorldCameraImage> cameraImage_;  // the simulated phone's
  bool ended_ = false;

 public:
  ~WebApp();
};

}  // namespace web
