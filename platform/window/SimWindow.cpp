/*
 * Shows a simulated phone on the desktop: the app's screen, scaled, on the left and the side panel
 * on the right. Open builds the window, then everything that draws or listens in it. After that
 * one of two loops drives the frames: ShowScenarioFrame paces and shows a single frame and leaves
 * stepping the app to its caller, while RunUntilClosed moves the phone from the user's input and
 * steps the app itself. Both poll events, then check for closing, and draw through Present. The
 * tracking service holds the phone's pose that both loops and the panel read, and Say's last line
 * doubles as the panel's message.
 */
#include "window/SimWindow.h"

#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

#include "device/Phone.h"
#include "engine/Camera.h"
#include "engine/Runtime.h"
#include "engine/Texture2D.h"
#include "render/PangoTextRasterizer.h"
#include "render/PngFile.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "render/WorldCameraImage.h"
#include "tracking/SimulatedTrackingService.h"
#include "window/GlfwWindowContext.h"
#include "window/ImageQuad.h"
#include "window/WindowInput.h"

namespace window {
namespace {

constexpr int kMinWindowHeight = 640;
constexpr int kTitleBarAllowance = 64;  // pixels the window manager may take above and below

// Takes at most three floating-point conversions; arguments the pattern does not use are ignored,
// and text beyond 159 characters is cut off.
std::string Format(const char* pattern, double a, double b = 0, double c = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, pattern, a, b, c);
  return buf;
}

std::string Where(engine::Vector3 p) { return Format("x %.2f y %.2f z %.2f", p.x, p.y, p.z); }

// The time is on glfwGetTime's clock; a moment already past returns at once.
void SleepUntil(double glfwTime) {
  const double wait = glfwTime - glfwGetTime();
  if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

// "halvorn-sim-20261225-113005.png", or with "-2", "-3" ... when taken.
std::filesystem::path FreeScreenshotName(const std::filesystem::path& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path path = folder / ("halvorn-sim-" + std::string(stamp) + ".png");
  // The stamp counts whole seconds, so a second picture within the same second finds its name
  // taken and gets "-2".
  for (int n = 2; std::filesystem::exists(path); ++n)
    path = folder / ("halvorn-sim-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  return path;
}

}  // namespace

SimWindow::SimWindow(engine::Runtime& runtime, tracking::SimulatedTrackingService& service, device::Phone& phone,
                     const SimWindowOptions& options, std::ostream& out)
    : runtime_(runtime),
      service_(service),
      phone_(phone),
      options_(options),
      out_(out),
      fingers_(runtime.input()),
      walker_(service.phonePose()) {}

// When Start fails, the half-built object is destroyed here, so the destructor has to cope with
// members that were never made.
std::unique_ptr<SimWindow> SimWindow::Open(engine::Runtime& runtime, tracking::SimulatedTrackingService& service,
                                           device::Phone& phone, const SimWindowOptions& options, std::ostream& out,
                                           std::string& error) {
  std::unique_ptr<SimWindow> sim(new SimWindow(runtime, service, phone, options, out));
  if (!sim->Start(error)) return nullptr;
  return sim;
}

bool SimWindow::Start(std::string& error) {
  if (!GlfwWindowContext::StartDisplay(error)) return false;
  const int screenW = std::max(1, runtime_.screen().width), screenH = std::max(1, runtime_.screen().height);
  scale_ = options_.scale;
  // A scale of zero or less means "fit the work area". A 1080 x 2340 screen in 1280 x 1024 gives
  // 960 / 2340 = 0.410 by height and 980 / 1080 = 0.907 by width; the smaller wins, for a phone of
  // 443 x 960 in a window 743 wide. The clamp never enlarges the phone and keeps the scale
  // positive when the area is smaller than the allowances.
  if (scale_ <= 0.0f) {
    ScreenArea area = GlfwWindowContext::WorkArea();
    if (area.width <= 0 || area.height <= 0) area = {1280, 1024};
    const float fitHeight = static_cast<float>(area.height - kTitleBarAllowance) / static_cast<float>(screenH);
    const float fitWidth = static_cast<float>(area.width - SidePanel::kWidth) / static_cast<float>(screenW);
    scale_ = std::clamp(std::min(fitHeight, fitWidth), 0.1f, 1.0f);
  }
  // At least one pixel each way, because ToPhone divides by both sizes.
  phoneWidth_ = std::max(1, static_cast<int>(std::lround(screenW * scale_)));
  phoneHeight_ = std::max(1, static_cast<int>(std::lround(screenH * scale_)));
  windowWidth_ = phoneWidth_ + SidePanel::kWidth;
  windowHeight_ = std::max(phoneHeight_, kMinWindowHeight);
  context_ = GlfwWindowContext::Open("Halvorn sim", windowWidth_, windowHeight_, error);
  if (!context_) return false;

  renderer_ = std::make_unique<render::Renderer>(std::make_unique<render::PangoTextRasterizer>());
  if (!renderer_->ok()) {
    error = "the renderer's shaders do not compile on " + context_->description();
    return false;
  }
  cameraImage_ = std::make_unique<render::WorldCameraImage>(service_);
  // The renderer gets a plain pointer; cameraImage_ keeps the ownership and must stay alive while
  // the renderer draws.
  renderer_->SetCameraImage(cameraImage_.get());
  panel_ = std::make_unique<SidePanel>(service_);
  panelQuad_ = std::make_unique<ImageQuad>();

  WindowInput::Actions actions;
  actions.backKey = [this](bool down) { BackKey(down); };
  actions.togglePause = [this] { TogglePause(); };
  actions.screenshot = [this] { Screenshot(); };
  // Only sets a flag: RunUntilClosed prints the pose after the next step, when the app has run
  // with it.
  actions.stoppedMoving = [this] { reportPose_ = true; };
  actions.toPhone = [this](double x, double y, engine::Vector2& pixel) { return ToPhone(x, y, pixel); };
  input_ = std::make_unique<WindowInput>(context_->handle(), runtime_, fingers_, walker_, std::move(actions));

  Say("Window " + std::to_string(windowWidth_) + " x " + std::to_string(windowHeight_) + ": phone screen " +
      std::to_string(screenW) + " x " + std::to_string(screenH) + Format(" at scale %.3g", scale_) + ", " +
      context_->description());
  return true;
}

// Input goes first, since its actions call back into this object. The GL objects go next, while
// their context still exists and is current.
SimWindow::~SimWindow() {
  input_.reset();
  if (context_ && context_->MakeCurrent()) {
    if (renderer_) renderer_->ReleaseAll();
    renderer_.reset();
    panelQuad_.reset();
  }
}

void SimWindow::Say(const std::string& line) {
  out_ << line << std::endl;  // flushed: a terminal or a test reads along
  message_ = line;
}

// Window coordinates count down from the top, phone pixels up from the bottom. With a 443 x 960
// phone filling the window's height and a 1080 x 2340 screen, (221.5, 240) gives u 0.5 and v 0.25,
// so pixel (540, 1755). A point off the phone returns false but still yields the nearest edge
// position.
bool SimWindow::ToPhone(double x, double y, engine::Vector2& pixel) const {
  const double top = (windowHeight_ - phoneHeight_) / 2.0;
  const double u = x / phoneWidth_, v = (y - top) / phoneHeight_;
  const bool on = u >= 0.0 && u < 1.0 && v >= 0.0 && v < 1.0;
  pixel = {static_cast<float>(std::clamp(u, 0.0, 1.0) * runtime_.screen().width),
           static_cast<float>((1.0 - std::clamp(v, 0.0, 1.0)) * runtime_.screen().height)};
  return on;
}

void SimWindow::UpdatePanel(int height) {
  PanelState s;
  s.scene = runtime_.scenes().activeScene();
  s.paused = phone_.device().paused();
  s.scenarioPlaying = scenarioPlaying_;
  // A temporary walker turns the service's pose into heading and tilt; walker_ itself does not
  // follow the phone during a scenario.
  const controls::PhoneWalker now(service_.phonePose());
  s.position = now.position();
  s.heading = now.heading();
  s.tilt = now.tilt();
  s.compassOn = phone_.compass().enabled();
  s.compassHeading = phone_.compass().trueHeading();
  s.fieldOfView = service_.world().fieldOfView;
  s.aspect = static_cast<float>(runtime_.screen().width) / static_cast<float>(std::max(1, runtime_.screen().height));
  if (segments_) s.segments = segments_();
  s.planesFound = panel_->FoundPlanes();
  s.message = message_;
  // Drawing and uploading happen only when something shown has changed. panelDrawn_ forces the
  // first drawing, even if the state equals a default lastPanel_.
  if (panelDrawn_ && s == lastPanel_ && panel_->height() == height) return;
  panel_->Draw(s, height);
  panelQuad_->Upload(panel_->rgba(), SidePanel::kWidth, height);
  lastPanel_ = std::move(s);
  panelDrawn_ = true;
}

void SimWindow::Present() {
  const ScreenArea fb = context_->framebufferSize();
  if (fb.width <= 0 || fb.height <= 0) return;  // minimised
  // Framebuffer pixels per window unit: 1486 pixels for a 743-wide window gives 2, so a 443-wide
  // phone takes 886. The panel takes the remaining width, so rounding leaves no gap between them.
  const double k = static_cast<double>(fb.width) / windowWidth_;
  const int phoneW = static_cast<int>(std::lround(phoneWidth_ * k));
  const int phoneH = static_cast<int>(std::lround(phoneHeight_ * k));
  const int panelW = fb.width - phoneW;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A scissor left on would limit glClear, and the strips above and below a phone shorter than the
  // window would keep old pixels.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, fb.width, fb.height);
  glClearColor(0.10f, 0.10f, 0.11f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  renderer_->DrawFrame(runtime_, {0, (fb.height - phoneH) / 2, phoneW, phoneH});
  UpdatePanel(fb.height);
  panelQuad_->Draw(phoneW, 0, panelW, fb.height, fb.width, fb.height);
  context_->SwapBuffers();
}

void SimWindow::NoteScene() {
  const std::string& active = runtime_.scenes().activeScene();
  if (active == scene_) return;
  scene_ = active;
  Say("Scene " + scene_);
}

void SimWindow::ReportPose() {
  const controls::PhoneWalker now(service_.phonePose());
  std::string line = "Phone at " + Where(now.position()) + Format(", heading %.0f, tilt %.0f", now.heading(), now.tilt());
  if (engine::Camera* camera = engine::Camera::main()) line += "; camera at " + Where(camera->transform()->position());
  if (phone_.compass().enabled()) line += Format("; compass %.0f", phone_.compass().trueHeading());
  Say(line);
}

// Repeats of the same state are dropped, so the app sees downs and ups strictly in turn.
void SimWindow::BackKey(bool down) {
  if (down == backHeld_) return;
  backHeld_ = down;
  if (down) {
    runtime_.input().InjectKeyDown(device::Device::kBackKey);
    Say("Back key");
  } else {
    runtime_.input().InjectKeyUp(device::Device::kBackKey);
  }
}

// Asks the device rather than keeping a flag here, so the toggle stays right when the app was
// paused or resumed another way.
void SimWindow::TogglePause() {
  device::Device& device = phone_.device();
  if (device.paused()) {
    device.Resume();
    Say("App resumed");
  } else {
    device.Pause();
    Say("App paused (in the background); P resumes it");
  }
}

void SimWindow::Screenshot() {
  if (options_.album.empty()) {
    Say("Screenshot not saved: no photo album folder (give --album DIR)");
    return;
  }
  std::error_code ec;
  // A folder that already exists is not an error.
  std::filesystem::create_directories(options_.album, ec);
  if (ec) {
    Say("Screenshot not saved: cannot make " + options_.album.string() + ": " + ec.message());
    return;
  }
  const std::filesystem::path path = FreeScreenshotName(options_.album);
  const int w = runtime_.screen().width, h = runtime_.screen().height;
  std::string error;
  bool saved = false;
  {
    // Drawn afresh at the app's full screen size, so the picture depends neither on the window's
    // scale nor on the panel. The inner scope destroys the target before the window's framebuffer
    // is bound again.
    render::RenderTarget target(w, h);
    if (target.complete()) {
      target.Bind();
      renderer_->DrawFrame(runtime_, {0, 0, w, h});
      saved = render::WritePng(*target.ReadPixels(), path.string(), error);
    } else {
      error = "no off-screen picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  Say(saved ? "Screenshot saved to " + path.string() : "Screenshot not saved: " + error);
}

// Reads a flag that event polling sets, so poll events first. closed_ makes the message and the
// Quit happen once, however often this is called.
bool SimWindow::PollClose() {
  if (closed_) return true;
  if (!context_->closeRequested()) return false;
  closed_ = true;
  Say("Window closed: the app quits");
  phone_.device().Quit(0);
  return true;
}

// Call once per scenario frame; false means the window is closed and playing should stop. The
// first call starts the clock and takes control from the user.
bool SimWindow::ShowScenarioFrame() {
  if (closed_) return false;
  double now = glfwGetTime();
  if (!scenarioPlaying_) {
    scenarioPlaying_ = true;
    input_->SetUserInControl(false);
    scenarioStart_ = now;
    scenarioFrames_ = 0;
  }
  ++scenarioFrames_;
  glfwPollEvents();
  if (PollClose()) return false;
  NoteScene();
  const double perFrame = kFrameSeconds / std::max(options_.speed, 0.01f);
  // At speed 4 frames come four times as often as the display needs, so about one in four is
  // drawn. The 0.9 lets a frame that wakes slightly early still be shown.
  if (lastPresent_ < 0.0 || now - lastPresent_ >= kFrameSeconds * 0.9) {
    Present();
    lastPresent_ = now;
  }
  // Counted from the start rather than from the previous frame, so sleep errors do not add up: at
  // speed 2, frame 10 is due five frame times after the start.
  double due = scenarioStart_ + static_cast<double>(scenarioFrames_) * perFrame;
  now = glfwGetTime();
  // Shifting the start by the whole delay makes the next frame due one interval from now. Smaller
  // delays are caught up by sleeping less.
  if (now - due > 0.25) scenarioStart_ += now - due;  // fell behind (slow drawing, a network wait): no rush to catch up
  SleepUntil(due);
  return true;
}

void SimWindow::RunUntilClosed() {
  if (scenarioPlaying_) {
    scenarioPlaying_ = false;
    Say("Scenario done: the phone is yours");
  }
  // Continues from where the scenario left the phone; otherwise the first movement would jump back
  // to the walker's old pose.
  walker_.Place(service_.phonePose());
  input_->SetUserInControl(true);
  double last = glfwGetTime();
  while (true) {
    const double frameStart = glfwGetTime();
    glfwPollEvents();
    if (PollClose()) return;
    if (phone_.device().quitRequested() || runtime_.quitRequested()) {
      Say("The app quit (exit code " + std::to_string(phone_.device().exitCode()) + ")");
      return;
    }
    // After a long stall the app and the walker advance by at most kMaxStepSeconds, not by the
    // whole gap.
    const float dt = static_cast<float>(std::min<double>(frameStart - last, kMaxStepSeconds));
    last = frameStart;
    // While the app walks by the keys itself (the 3D view's walk-through),
    // the phone stays where it is, and looks meant for it are dropped.
    if (runtime_.input().walkingKeysClaimed())
      walker_.Place(service_.phonePose());
    else if (walker_.Advance(dt))
      service_.SetCameraPose(walker_.pose());
    // Comes before the step, so that the step sees the touches of this frame.
    fingers_.Tick(frameStart);
    runtime_.Step(dt);
    NoteScene();
    if (reportPose_) {
      reportPose_ = false;
      ReportPose();
    }
    Present();
    // Timed from this frame's own start: a late frame is followed at once by the next, and lost
    // time is not made up.
    SleepUntil(frameStart + kFrameSeconds);
  }
}

}  // namespace window
