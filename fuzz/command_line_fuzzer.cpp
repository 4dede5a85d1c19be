// The command line: the fuzz bytes are split at NUL bytes into arguments and
// parsed as `halvorn` parses them. Only `sun` is then run (it only computes
// and prints); the other commands read or write files and are parsed only.

#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "Commands.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const int null = ::open("/dev/null", O_WRONLY);  // the commands' normal output
  if (null >= 0) ::dup2(null, STDOUT_FILENO);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  std::vector<std::string> args{"halvorn"};
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  args.push_back(current);
  if (args.size() > 64) return 0;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());

  CLI::App app{"halvorn"};
  app.require_subcommand(0, 1);
  cli::ChosenCommand chosen;
  cli::AddDemoCommand(app, chosen);
  cli::AddListCommand(app, chosen);
  cli::AddSunCommand(app, chosen);
  cli::AddModelCommand(app, chosen);
  cli::AddPlanCommand(app, chosen);
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError&) {
    return 0;
  }
  const std::vector<CLI::App*> subs = app.get_subcommands();
  if (chosen && subs.size() == 1 && subs[0]->get_name() == "sun") chosen();
  return 0;
}
