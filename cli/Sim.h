#pragma once
// `halvorn sim`: the app by hand in a desktop window. The simulated phone
// starts on scene Start with the app's data and album folders; the user
// walks it through the world with the keyboard and taps with the mouse
// (window/SimWindow.h). A scenario, when given, plays first in real time
// (times `speed`), then the user takes over.

#include <optional>
#include <ostream>
#include <string>

namespace cli {

struct SimOptions {
  std::string world;     // world file; empty: assets/worlds/room.json
  std::string scenario;  // empty: none, the user starts at once
  std::optional<std::string> data;   // --data, else the app's usual folder
  std::optional<std::string> album;  // --album, else the app's usual folder
  float scale = 0.0f;    // phone screen pixels to window pixels; 0: fit the display
  float speed = 1.0f;    // scenario playback speed
};

// The process exit code: the app's own when it quits (0 when the window is
// closed), 1 without a display, 2 for a bad world or scenario file.
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cli
