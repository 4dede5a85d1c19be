#pragma once
// Each `halvorn` subcommand lives in its own file and adds itself here.
//
// An Add*Command function adds its subcommand with its options to `app` and,
// when that subcommand is parsed, sets `chosen` to the function that runs it
// (returning the process exit code). Options live in storage owned by the
// callback, so nothing dangles after Add*Command returns.

#include <CLI/CLI.hpp>
#include <functional>

namespace cli {

using ChosenCommand = std::function<int()>;

void AddDemoCommand(CLI::App& app, ChosenCommand& chosen);
void AddListCommand(CLI::App& app, ChosenCommand& chosen);
void AddSunCommand(CLI::App& app, ChosenCommand& chosen);
void AddModelCommand(CLI::App& app, ChosenCommand& chosen);
void AddPlanCommand(CLI::App& app, ChosenCommand& chosen);
void AddSimCommand(CLI::App& app, ChosenCommand& chosen);
void AddReportCommand(CLI::App& app, ChosenCommand& chosen);
void AddViewCommand(CLI::App& app, ChosenCommand& chosen);

}  // namespace cli
