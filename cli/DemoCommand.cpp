#include <iostream>
#include <memory>

#include "Commands.h"
#include "Demo.h"

namespace cli {

void AddDemoCommand(CLI::App& app, ChosenCommand& chosen) {
  auto options = std::make_shared<DemoOptions>();
  auto data = std::make_shared<std::string>();
  CLI::App* demo = app.add_subcommand(
      "demo", "Measure a room on the simulated phone: scan, four walls, a door and a window; print the segments");
  demo->add_option("--world", options->world, "World file of the simulated room (default: assets/worlds/room.json)")
      ->check(CLI::ExistingFile);
  demo->add_option("--scenario", options->scenario,
                   "Scenario of the user's steps (default: assets/scenarios/measure-room.json)")
      ->check(CLI::ExistingFile);
  demo->add_option("--data", *data, "Persistent data folder (default: $HALVORN_DATA, else ~/.local/share/halvorn)");
  demo->callback([&chosen, options, data] {
    chosen = [options, data] {
      if (!data->empty()) options->data = *data;
      return RunDemo(*options, std::cout, std::cerr);
    };
  });
}

}  // namespace cli
