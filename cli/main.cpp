// halvorn: the command-line front of the room-measuring app.

#include <CLI/CLI.hpp>
#include <iostream>

#include "Demo.h"

int main(int argc, char** argv) {
  CLI::App app{"Halvorn measures rooms with augmented reality and turns them into floor plans.\n"
               "This build runs the app on a simulated phone."};
  app.set_version_flag("--version", std::string("halvorn ") + HALVORN_VERSION);
  app.require_subcommand(0, 1);

  cli::DemoOptions demoOptions;
  std::string data;
  CLI::App* demo = app.add_subcommand(
      "demo", "Measure a room on the simulated phone: scan, four walls, a door and a window; print the segments");
  demo->add_option("--world", demoOptions.world, "World file of the simulated room (default: assets/worlds/room.json)")
      ->check(CLI::ExistingFile);
  demo->add_option("--scenario", demoOptions.scenario,
                   "Scenario of the user's steps (default: assets/scenarios/measure-room.json)")
      ->check(CLI::ExistingFile);
  demo->add_option("--data", data, "Persistent data folder (default: $HALVORN_DATA, else ~/.local/share/halvorn)");

  CLI11_PARSE(app, argc, argv);

  if (demo->parsed()) {
    if (!data.empty()) demoOptions.data = data;
    return cli::RunDemo(demoOptions, std::cout, std::cerr);
  }
  std::cout << app.help();
  return 0;
}
