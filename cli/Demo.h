#pragma once
// `halvorn demo`: runs the whole app headless on the simulated phone through
// a scenario, starting on scene Start: measuring, the layout screen, saving
// the plan and the layout file, the 3D view, and reopening the layout after
// a restart. Prints what was measured (the segments, each room's size, area
// and perimeter), the files written and what the user saw, each text once.
// Settings: DemoSettings (the house banner's ids shipped with the demo, so
// the banner shows on the start screen and while scanning).

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "device/Environment.h"
#include "device/Settings.h"

namespace cli {

struct DemoOptions {
  std::string world;     // world file; empty: assets/worlds/room.json
  std::string scenario;  // scenario file; empty: assets/scenarios/whole-app.json
  // Persistent data folder (layout files, settings.json) and photo album;
  // when not given, fresh folders under ./halvorn-demo/.
  std::optional<std::string> data;
  std::optional<std::string> album;
  // Also print the plan points and every raw show and hide event.
  bool verbose = false;
  // Folder for the pictures of the scenario's shot steps (<name>.png, made
  // when missing); empty: shot steps take no picture. Needs an EGL device.
  std::string shots;
  float shotScale = 1.0f;  // picture size: the phone's screen times this
};

// The settings a demo run uses: the values of assets/demo/settings.json
// (the house banner's ids) under those of <data>/settings.json and the
// environment. The end-to-end tests play their scenarios with them too.
device::Settings DemoSettings(const std::filesystem::path& data, const device::Environment& env);

// Returns the process exit code: 0 when the scenario played to its end.
int RunDemo(const DemoOptions& options, std::ostream& out, std::ostream& err);

// A new folder ./halvorn-demo/run-N (the first N not taken), made; empty
// (with `error`) when it cannot be made.
std::filesystem::path NewDemoFolder(const std::filesystem::path& base, std::string& error);

}  // namespace cli
