// halvorn: the command-line front of the room-measuring app.

#include <CLI/CLI.hpp>
#include <iostream>

#include "Commands.h"

int main(int argc, char** argv) {
  CLI::App app{"Halvorn measures rooms with augmented reality and turns them into floor plans.\n"
               "This build runs the app on a simulated phone."};
  app.set_version_flag("--version", std::string("halvorn ") + HALVORN_VERSION);
  app.require_subcommand(0, 1);

  cli::ChosenCommand chosen;
  cli::AddDemoCommand(app, chosen);
  cli::AddListCommand(app, chosen);
  cli::AddSunCommand(app, chosen);
  cli::AddModelCommand(app, chosen);
  cli::AddPlanCommand(app, chosen);
  cli::AddSimCommand(app, chosen);
  cli::AddReportCommand(app, chosen);
  cli::AddViewCommand(app, chosen);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here with 0; every bad argument with 2,
    // its message prefixed with the command it was given to.
    if (e.get_exit_code() == 0) return app.exit(e);
    std::string command = "halvorn";
    for (const CLI::App* sub : app.get_subcommands()) command += " " + sub->get_name();
    std::cerr << command << ": " << e.what() << "\nRun '" << command << " --help' for more information.\n";
    return 2;
  }
  if (chosen) return chosen();
  // No command is bad use too.
  std::cerr << app.help();
  return 2;
}
