#pragma once
// The narrow panel beside the phone screen in the desktop window: what the
// app shows (scene, paused), where the phone is (position, heading, tilt,
// compass), a top-down map of the world with the phone and its view cone,
// the segments measured so far, the keys, and the latest message (where a
// screenshot went). Drawn with Cairo and Pango into a picture the window
// shows as a texture; nothing here needs a window or a GL context.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Vector3.h"

namespace tracking {
class SimulatedTrackingService;
}

namespace window {

struct MapSegment {
  engine::Vector3 start;
  engine::Vector3 end;
};

struct PanelState {
  std::string scene;       // the app's active scene
  bool paused = false;     // the app is in the background
  bool scenarioPlaying = false;
  engine::Vector3 position;
  float heading = 0.0f;    // degrees clockwise from the world's +z, seen from above
  float tilt = 0.0f;       // degrees, positive looking down
  bool compassOn = false;
  float compassHeading = 0.0f;  // what the phone's compass reads (true north)
  float fieldOfView = 60.0f;    // vertical degrees
  float aspect = 1080.0f / 2340.0f;
  std::vector<MapSegment> segments;  // measured so far
  std::vector<bool> planesFound;     // per world plane, in the world's order (SidePanel::FoundPlanes)
  std::string message;

  bool operator==(const PanelState&) const;
};

class SidePanel {
 public:
  static constexpr int kWidth = 300;

  // The service (its world and which planes were found) must outlive this.
  explicit SidePanel(const tracking::SimulatedTrackingService& service);
  ~SidePanel();
  SidePanel(const SidePanel&) = delete;
  SidePanel& operator=(const SidePanel&) = delete;

  // Which of the world's planes the tracking service has found by now.
  std::vector<bool> FoundPlanes() const;
  // Draws the panel kWidth x height pixels (height at least 1), from
  // `state` and the world alone: a state equal to the last one draws the
  // same picture.
  void Draw(const PanelState& state, int height);
  // The last drawing: RGBA, 8 bits a channel, opaque, rows top first.
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }
  int height() const { return height_; }
  // The last drawing as a PNG file; false when it could not be written.
  bool WritePng(const std::string& path) const;

 private:
  int DrawText(cairo_t* cr, const std::string& markup, double x, double y, double width, int pointSize);
  double DrawMap(cairo_t* cr, const PanelState& state, double top, double size);

  const tracking::SimulatedTrackingService& service_;
  cairo_surface_t* surface_ = nullptr;
  int height_ = 0;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace window
