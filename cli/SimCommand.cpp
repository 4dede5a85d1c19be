/*
 * Declares the sim subcommand with its options and turns them into a deferred call of RunSim.
 * Parsing fills shared objects, the callback only stores a closure in chosen, and the app runs
 * when that closure is called.
 */
#include <iostream>
#include <memory>

#include "Commands.h"
#include "Sim.h"

namespace cli {

void AddSimCommand(CLI::App& app, ChosenCommand& chosen) {
  // Shared pointers, because the parser writes into these objects after this function has
  // returned; the callback and the closure hold copies that keep them alive.
  auto options = std::make_shared<SimOptions>();
  auto data = std::make_shared<std::string>();
  auto album = std::make_shared<std::string>();
  CLI::App* sim = app.add_subcommand(
      "sim",
      "Use the app by hand in a desktop window: walk the simulated phone through the room with the keyboard, tap "
      "with the mouse (needs a display; `xvfb-run -a halvorn sim` gives a virtual one)");
  sim->add_option("--world", options->world, "World file of the simulated room (default: assets/worlds/room.json)")
      ->check(CLI::ExistingFile);
  sim->add_option("--scenario", options->scenario, "Scenario to play in the window first, then the phone is yours")
      ->check(CLI::ExistingFile);
  sim->add_option("--data", *data, "Persistent data folder (default: $HALVORN_DATA, else ~/.local/share/halvorn)");
  sim->add_option("--album", *album, "Photo album for plans and screenshots (default: $HALVORN_ALBUM, else ~/Pictures/Halvorn)");
  sim->add_option("--scale", options->scale, "Window pixels per phone screen pixel (default: fit the display)")
      ->check(CLI::Range(0.05f, 4.0f));
  sim->add_option("--speed", options->speed, "Scenario playback speed, 1 = real time (default 1)")
      ->check(CLI::Range(0.1f, 100.0f));
  sim->callback([&chosen, options, data, album] {
    chosen = [options, data, album] {
      // An empty text counts as not given: the optional stays unset and the usual folder applies.
      if (!data->empty()) options->data = *data;
      if (!album->empty()) options->album = *album;
      return RunSim(*options, std::cout, std::cerr);
    };
  });
}

}  // namespace cli
