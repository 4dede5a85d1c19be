// halvorn: the command-line front of the room-measuring app.

#include <CLI/CLI.hpp>
#include <iostream>

#include "Demo.h"

int main(int argc, char** argv) {
  CLI::App app{"Halvorn measures rooms with augmented reality and turns them into floor plans.\n"
               "This build runs the app on a simulated phone."};
  app.set_version_flag("--version", std::string("halvorn ") + HALVORN_VERSION);
  app.require_subcommand(0, 1);

  CLI::App* demo = app.add_subcommand("demo", "Lay a sample room (four walls and a door) and print the segments");

  CLI11_PARSE(app, argc, argv);

  if (demo->parsed()) return cli::RunDemo(std::cout);
  std::cout << app.help();
  return 0;
}
