#pragma once
// The simulated phone in a desktop window: the phone screen drawn by the
// renderer on the left, scaled to fit the display (or by a given scale), the
// side panel on the right, the keyboard and mouse as the user's hands
// (WindowInput), frames on the real clock at most 60 a second.
//
// It prints a journal of what happens, a line each, to `out`: the window,
// scene changes, where the phone stands when it stops moving, the back key,
// pausing, screenshots, closing.
//
// Owns the window and its renderer; the runtime, the tracking service and
// the phone must outlive it. Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "controls/FingerMouse.h"
#include "controls/PhoneWalker.h"
#include "window/SidePanel.h"

namespace engine {
class Runtime;
}
namespace tracking {
class SimulatedTrackingService;
}
namespace device {
class Phone;
}
namespace render {
class Renderer;
class WorldCameraImage;
}  // namespace render

namespace window {

class GlfwWindowContext;
class ImageQuad;
class WindowInput;

struct SimWindowOptions {
  float scale = 0.0f;              // phone screen pixels to window pixels; 0: fit the display
  std::filesystem::path album;     // where F12 screenshots go (made when missing)
  float speed = 1.0f;              // scenario playback: virtual seconds per real second
};

class SimWindow {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;  // the frame cap
  static constexpr float kMaxStepSeconds = 0.1f;       // a stalled frame does not jump the app further

  // Opens the window on the display; nullptr with `error` (one line) when
  // there is no display or no OpenGL ES 3.0 context.
  static std::unique_ptr<SimWindow> Open(engine::Runtime& runtime, tracking::SimulatedTrackingService& service,
                                         device::Phone& phone, const SimWindowOptions& options, std::ostream& out,
                                         std::string& error);
  ~SimWindow();

  // The segments the map shows (measured so far); called once a frame.
  void SetSegmentSource(std::function<std::vector<MapSegment>()> source) { segments_ = std::move(source); }

  // For a scenario played in the window: shows the frame just run, keeps
  // the window alive and holds playback to the real clock (times `speed`).
  // False once the window has been closed.
  bool ShowScenarioFrame();
  // Hands the phone to the user: runs the app on the real clock until the
  // window closes (the app then quits as its quit call does, exit code 0)
  // or the app quits by itself.
  void RunUntilClosed();

  bool closed() const { return closed_; }
  float scale() const { return scale_; }

 private:
  SimWindow(engine::Runtime& runtime, tracking::SimulatedTrackingService& service, device::Phone& phone,
            const SimWindowOptions& options, std::ostream& out);
  bool Start(std::string& error);
  void Present();
  void UpdatePanel(int height);
  bool ToPhone(double x, double y, engine::Vector2& pixel) const;
  void BackKey(bool down);
  void TogglePause();
  void Screenshot();
  void ReportPose();
  void Say(const std::string& line);
  void NoteScene();
  bool PollClose();

  engine::Runtime& runtime_;
  tracking::SimulatedTrackingService& service_;
  device::Phone& phone_;
  SimWindowOptions options_;
  std::ostream& out_;

  std::unique_ptr<GlfwWindowContext> context_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<render::WorldCameraImage> cameraImage_;
  std::unique_ptr<ImageQuad> panelQuad_;
  std::unique_ptr<SidePanel> panel_;
  std::unique_ptr<WindowInput> input_;
  controls::FingerMouse fingers_;
  controls::PhoneWalker walker_;
  std::function<std::vector<MapSegment>()> segments_;

  float scale_ = 1.0f;
  int phoneWidth_ = 0, phoneHeight_ = 0;  // the phone screen in the window, pixels
  int windowWidth_ = 0, windowHeight_ = 0;
  PanelState lastPanel_;
  bool panelDrawn_ = false;
  std::string message_;
  std::string scene_;
  bool backHeld_ = false;
  bool closed_ = false;
  bool scenarioPlaying_ = false;
  bool reportPose_ = false;
  double scenarioStart_ = -1.0;  // real time of the first scenario frame
  long scenarioFrames_ = 0;
  double lastPresent_ = -1.0;
};

}  // namespace window
