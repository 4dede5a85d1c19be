#pragma once
// `halvorn demo`: runs scene Main on the simulated phone through a scenario
// and prints what was measured and what the user saw.

#include <optional>
#include <ostream>
#include <string>

namespace cli {

struct DemoOptions {
  std::string world;     // world file; empty: assets/worlds/room.json
  std::string scenario;  // scenario file; empty: assets/scenarios/measure-room.json
  std::optional<std::string> data;  // persistent data folder (settings.json)
};

// Returns the process exit code: 0 when the scenario played to its end.
int RunDemo(const DemoOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cli
