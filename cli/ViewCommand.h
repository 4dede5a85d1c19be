#pragma once
// `halvorn view FILE.yxml -o OUT.png [--sun HH:MM] [--date D] [--tz ZONE]
//  [--size WxH] [--orbit YAW,PITCH,DISTANCE]`: the layout screen's 3D view of a
// saved layout drawn by the headless renderer, as the orbit camera shows it
// (as the app's view opens, from above the south side, unless --orbit turns
// it), lit by the sun of that local time at the file's place, with its
// shadows.

#include <optional>
#include <ostream>
#include <string>

namespace cli {

struct OrbitPose {
  float yaw = 0.0f;       // degrees about the vertical axis
  float pitch = 90.0f;    // degrees down from level
  float distance = 0.0f;  // metres from the model's centre; 0: the builder's
};

struct ViewOptions {
  std::string input;   // the layout file
  std::string output;  // the PNG to write
  std::string sun = "12:00";
  std::string date;    // "YYYY-MM-DD", empty for today in the zone
  std::string tz;      // empty: this machine's zone
  std::string size = "1080x2340";
  std::string orbit;   // "YAW,PITCH,DISTANCE", empty: the camera as the view opens
};

// "YAW,PITCH,DISTANCE" with a pitch in [-90, 90] and a distance above 0.
std::optional<OrbitPose> ParseOrbit(const std::string& text);
// "WxH", each from 16 to 8192 pixels.
bool ParseSize(const std::string& text, int& width, int& height);

// 0 when written; 1 when the file cannot be read, no EGL device is there or
// the picture cannot be written; 2 for bad arguments.
int RunView(const ViewOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cli
