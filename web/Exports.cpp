// The functions the page calls (exported from the module by web/CMakeLists.txt).
// Text results point into a buffer that the next call of the same function
// reuses: the page copies them at once (UTF8ToString).

#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "AppProbe.h"
#include "WebApp.h"
#include "device/Device.h"
#include "engine/Quaternion.h"
#include "render/Viewport.h"
#include "tracking/SimulatedTrackingService.h"
#include "web/FetchTransfer.h"
#include "web/WebKeyboard.h"
#include "web/WebPhone.h"
#include "web/WebXrTrackingService.h"

using web::WebApp;

namespace {

const char* Keep(std::string text) {
  static std::string kept;
  kept = std::move(text);
  return kept.c_str();
}

web::WebPhone* Phone() { return WebApp::Current() ? WebApp::Current()->webPhone() : nullptr; }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int main() { return 0; }

// --- the app

// simulated: 1 for the simulated phone; 0 for the WebXR session answered
// before. storage: 1 when the page keeps the data folder. pixelsPerPoint:
// the device pixel ratio.
EMSCRIPTEN_KEEPALIVE int halvorn_boot(int simulated, int width, int height, float fieldOfView, int storage,
                                      float pixelsPerPoint) {
  return WebApp::Boot(simulated != 0, width, height, fieldOfView, storage != 0, pixelsPerPoint) ? 1 : 0;
}

// Runs one frame of dt seconds, drawn into the framebuffer (0: the canvas)
// at the viewport (its pixels, origin lower left); 0 once the app has ended.
EMSCRIPTEN_KEEPALIVE int halvorn_frame(float dt, int framebuffer, int x, int y, int width, int height) {
  if (!WebApp::Current()) return 0;
  return WebApp::Current()->Frame(dt, static_cast<unsigned>(framebuffer), render::Viewport{x, y, width, height}) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void halvorn_resize(int width, int height, float pixelsPerPoint) {
  if (WebApp::Current()) WebApp::Current()->Resize(width, height, pixelsPerPoint);
}

// The page's storage failed to keep a file (quota, storage taken away).
EMSCRIPTEN_KEEPALIVE void halvorn_storage_lost() {
  if (WebApp::Current()) WebApp::Current()->StorageLost();
}

// kind: 0 down, 1 move, 2 up, 3 cancel; pixels with the origin at the lower left.
EMSCRIPTEN_KEEPALIVE void halvorn_touch(int kind, int finger, float x, float y) {
  if (!WebApp::Current()) return;
  engine::Input& input = WebApp::Current()->runtime().input();
  switch (kind) {
    case 0: input.InjectTouchDown(finger, {x, y}); break;
    case 1: input.InjectTouchMove(finger, {x, y}); break;
    case 2: input.InjectTouchUp(finger); break;
    default: input.InjectTouchCancel(finger); break;
  }
}

// The phone's back key (the browser's back navigation).
EMSCRIPTEN_KEEPALIVE void halvorn_key(int down) {
  if (!WebApp::Current()) return;
  engine::Input& input = WebApp::Current()->runtime().input();
  if (down) input.InjectKeyDown(device::Device::kBackKey);
  else input.InjectKeyUp(device::Device::kBackKey);
}

// The page went to the background (1) or came back (0).
EMSCRIPTEN_KEEPALIVE void halvorn_pause(int paused) {
  if (!WebApp::Current()) return;
  device::Device& d = WebApp::Current()->phone().device();
  if (paused) d.Pause();
  else d.Resume();
}

// The simulated phone's pose: position in metres, rotation as a quaternion (engine axes).
EMSCRIPTEN_KEEPALIVE void halvorn_sim_pose(float x, float y, float z, float qx, float qy, float qz, float qw) {
  if (WebApp::Current() && WebApp::Current()->simulated())
    WebApp::Current()->simulated()->SetCameraPose({x, y, z}, engine::Quaternion(qx, qy, qz, qw));
}

// --- the WebXR session (WebXR space)

// answer: web::SessionAnswer without Pending (1 granted ... 6 failed).
EMSCRIPTEN_KEEPALIVE void halvorn_xr_session_answer(int answer, int planeDetection) {
  WebApp::PendingXr().SetSessionAnswer(static_cast<web::SessionAnswer>(answer), planeDetection != 0);
}

EMSCRIPTEN_KEEPALIVE void halvorn_xr_session_ended() { WebApp::PendingXr().SessionEnded(); }

EMSCRIPTEN_KEEPALIVE void halvorn_xr_frame(float x, float y, float z, float qx, float qy, float qz, float qw,
                                           float fieldOfView, int tracking) {
  WebApp::PendingXr().BeginXrFrame({x, y, z}, engine::Quaternion(qx, qy, qz, qw), fieldOfView, tracking != 0);
}

// corners: count x, y, z triples.
EMSCRIPTEN_KEEPALIVE void halvorn_xr_plane(const char* id, const char* label, int vertical, const float* corners,
                                           int count) {
  std::vector<engine::Vector3> points;
  for (int i = 0; i < count; ++i) points.push_back({corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]});
  WebApp::PendingXr().AddPlane(id, label, vertical != 0, points);
}

EMSCRIPTEN_KEEPALIVE void halvorn_xr_hit(float x, float y, float z, float nx, float ny, float nz) {
  WebApp::PendingXr().AddCentreHit({x, y, z}, {nx, ny, nz});
}

// --- device services

EMSCRIPTEN_KEEPALIVE void halvorn_compass(float heading) {
  if (web::WebPhone* p = Phone()) p->webCompass().SetHeading(heading);
}

EMSCRIPTEN_KEEPALIVE void halvorn_location(float latitude, float longitude, float altitude, float accuracy,
                                           double timestamp) {
  if (web::WebPhone* p = Phone()) p->webLocation().SetFix({latitude, longitude, altitude, accuracy, timestamp});
}

EMSCRIPTEN_KEEPALIVE void halvorn_location_failed(int permissionRefused) {
  if (web::WebPhone* p = Phone()) p->webLocation().SetFailed(permissionRefused != 0);
}

EMSCRIPTEN_KEEPALIVE void halvorn_online(int online) {
  if (web::WebPhone* p = Phone()) p->webNetwork().SetOnline(online != 0);
}

EMSCRIPTEN_KEEPALIVE void halvorn_torch(int available) {
  if (web::WebPhone* p = Phone()) p->webFlash().SetHasFlash(available != 0);
}

// body: size bytes; error: empty for a response (whose status decides).
EMSCRIPTEN_KEEPALIVE void halvorn_http_done(int id, int status, const char* body, int size, const char* error) {
  web::FetchTransfer::Deliver(id, status, std::string(body ? body : "", body ? static_cast<size_t>(size) : 0u),
                              error ? error : "");
}

// --- the keyboard's text element (WebKeyboard.h)

// The element's whole text after an edit; answers the field's text, which
// the page puts back into the element (a limit may have cut it).
EMSCRIPTEN_KEEPALIVE const char* halvorn_keyboard_text(const char* text) {
  if (!WebApp::Current()) return Keep("");
  return Keep(WebApp::Current()->keyboard().TextEntered(text ? text : ""));
}

// The keyboard's done key, or the element lost the focus.
EMSCRIPTEN_KEEPALIVE void halvorn_keyboard_done() {
  if (WebApp::Current()) WebApp::Current()->keyboard().Done();
}

// --- what the page and the test read

EMSCRIPTEN_KEEPALIVE const char* halvorn_visible_texts() {
  return Keep(WebApp::Current() ? web::AppProbe::VisibleTexts(WebApp::Current()->runtime()) : "[]");
}

EMSCRIPTEN_KEEPALIVE const char* halvorn_element_centre(const char* path) {
  if (!WebApp::Current()) return Keep("{\"error\": \"the app has not started\"}");
  return Keep(web::AppProbe::ElementCentre(WebApp::Current()->runtime(), path));
}

EMSCRIPTEN_KEEPALIVE const char* halvorn_plan_point(float x, float z) {
  return Keep(web::AppProbe::PlanPoint(x, z));
}

EMSCRIPTEN_KEEPALIVE const char* halvorn_segment_table() { return Keep(web::AppProbe::SegmentTable()); }

}  // extern "C"
