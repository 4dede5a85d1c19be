/*
 * Connects the demo subcommand to the command-line parser. Parsing fills option objects shared
 * with the callback; the callback runs nothing itself but stores a closure in `chosen`. The demo
 * starts when the caller invokes that closure, which returns RunDemo's exit code.
 */
#include <iostream>
#include <memory>

#include "Commands.h"
#include "Demo.h"
#include "engine/Log.h"

namespace cli {

void AddDemoCommand(CLI::App& app, ChosenCommand& chosen) {
  // Shared ownership, because the parser writes into these objects and the stored closure reads
  // them after this function has returned.
  auto options = std::make_shared<DemoOptions>();
  auto data = std::make_shared<std::string>();
  auto album = std::make_shared<std::string>();
  CLI::App* demo = app.add_subcommand(
      "demo",
      "Run the whole app on the simulated phone: measure a room (four walls, a door, a window), save its plan and "
      "layout file, view it in 3D, restart and reopen it; print the segments, each room's size, area and perimeter, "
      "the files and what the user saw");
  demo->add_option("--world", options->world, "World file of the simulated room (default: assets/worlds/room.json)")
      ->check(CLI::ExistingFile);
  demo->add_option("--scenario", options->scenario,
                   "Scenario of the user's steps (default: assets/scenarios/whole-app.json)")
      ->check(CLI::ExistingFile);
  demo->add_option("--data", *data, "Persistent data folder (default: a new folder under ./halvorn-demo/)");
  demo->add_option("--album", *album, "Photo album for plan images (default: a new folder under ./halvorn-demo/)");
  demo->add_flag("--verbose", options->verbose,
                 "Also print the plan points, every show and hide of a text, and the app's info log lines");
  demo->add_option("--shots", options->shots,
                   "Folder for a PNG of the phone's screen at each shot step of the scenario (needs EGL)");
  demo->add_option("--shot-scale", options->shotScale, "Size of the shots: the phone's screen times this (default 1)")
      ->check(CLI::Range(0.05f, 4.0f));
  // `chosen` is captured by reference and must outlive parsing; the inner closure copies the
  // shared pointers and so stands on its own.
  demo->callback([&chosen, options, data, album] {
    chosen = [options, data, album] {
      // An empty string counts as not given: the optional stays unset, which asks RunDemo for a
      // fresh folder.
      if (!data->empty()) options->data = *data;
      if (!album->empty()) options->album = *album;
      // Without --verbose the log shows only what went wrong.
      if (!options->verbose) engine::Log::SetStderrLevel(engine::LogLevel::Warning);
      return RunDemo(*options, std::cout, std::cerr);
    };
  });
}

}  // namespace cli
