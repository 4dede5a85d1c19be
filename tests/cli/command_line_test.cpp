// What the halvorn executable says and returns for bad use, run as a user
// runs it, and the messages of the commands for arguments that look right
// but are not.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "ListCommand.h"
#include "ModelCommand.h"
#include "PlanCommand.h"
#include "device/LocalClock.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

// Serves both as a layout that can be read and as a plain file given where a folder belongs.
const std::string kEveryTool = std::string(HALVORN_SOURCE_DIR) + "/assets/layouts/every-tool.yxml";

// A file that cannot be opened gives an empty string, not an error.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A code of -1 means the command did not exit normally, for example because a signal ended it, so
// it matches no expected exit code.
struct Outcome {
  int code = -1;
  std::string out, err;
};

// Runs build/halvorn with `args` (shell words) and collects what it printed.
Outcome Halvorn(const std::string& args) {
  // Tests run side by side in separate processes: one folder per process.
  const fs::path dir = fs::path(testing::TempDir()) / ("command-line-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // `args` goes into the shell line unquoted, so "sun --lat 30" arrives as three words and shell
  // characters in it would take effect.
  const std::string command = std::string(HALVORN_BINARY) + " " + args + " >" + (dir / "out").string() + " 2>" +
                              (dir / "err").string();
  const int status = std::system(command.c_str());
  Outcome run;
  // std::system returns a wait status, not the exit code; the code has to be taken out of it.
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Both files are read at once, because the next call in this process overwrites them.
  run.out = Slurp(dir / "out");
  run.err = Slurp(dir / "err");
  return run;
}

TEST(CommandLine, BadUseExitsWithTwoAndNamesTheCommand) {
  struct Case {
    const char* args;
    const char* errStart;  // what stderr begins with
  };
  const Case cases[] = {
      {"", "Halvorn measures rooms"},  // no command: the help, as bad use
      {"sun --lat abc --lon 114", "halvorn sun: "},
      {"sun --lat 30", "halvorn sun: --lon is required"},
      {"plan", "halvorn plan: "},
      {"frobnicate", "halvorn: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = Halvorn(c.args);
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    // A search with rfind from position 0 can match only at the start, so 0 means "begins with"
    // and any other text gives npos.
    EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
  }
  // The table checks only how the message begins; this checks that the rejected value itself is
  // named.
  EXPECT_NE(Halvorn("sun --lat abc --lon 114").err.find("abc"), std::string::npos);
  // Asking for help is not bad use.
  const Outcome help = Halvorn("--help");
  // The same help that is bad use on stderr without a command is a normal answer on stdout when
  // asked for.
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("demo"), std::string::npos);
}

// Each phrase is searched for whole, so help text that wraps a line inside one of them fails the
// test.
TEST(CommandLine, SunHelpSaysWhatXYZAre) {
  const Outcome run = Halvorn("sun --help");
  EXPECT_EQ(run.code, 0);
  for (const char* words : {"astronomical units (AU)", "y up, north along -z, east along -x", "degrees above the horizon",
                            "degrees from north through east"})
    EXPECT_NE(run.out.find(words), std::string::npos) << words << "\n" << run.out;
}

// Calls the command functions directly, with string streams in place of stdout and stderr. A
// folder given as a layout returns 1, whereas a file given as the data folder returns 2, like
// other bad use.
TEST(CommandLine, AFolderOrAFileWhereTheOtherBelongsIsNamedAsSuch) {
  // Keeps log lines below Error off the test's stderr; the level outlives the test, so it is set
  // back at the end.
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  const fs::path dir = fs::path(testing::TempDir()) / "folder-or-file";
  fs::create_directories(dir);
  const std::string folder = dir.string();
  {
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunPlan({folder, (dir / "p.png").string(), "1080x1920"}, out, err), 1);
    EXPECT_NE(err.str().find(folder + ": a folder, not a layout file"), std::string::npos) << err.str();
  }
  {
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunModel({folder, (dir / "m.glb").string(), "", "", ""}, out, err), 1);
    EXPECT_NE(err.str().find(folder + ": a folder, not a layout file"), std::string::npos) << err.str();
  }
  for (bool csv : {false, true}) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunList({kEveryTool, csv}, out, err), 2);
    EXPECT_TRUE(out.str().empty()) << out.str();
    EXPECT_EQ(err.str(), "halvorn list: " + kEveryTool + " is a file, not a data folder\n");
  }
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
}

TEST(CommandLine, ModelSaysWhichZoneTheSunTimeWasIn) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  // A zone that neither case expects, so a message that used the machine's zone would not match.
  ASSERT_TRUE(device::LocalClock::SetFixedZone("Europe/Berlin"));
  const std::string glb = testing::TempDir() + "/zone-" + std::to_string(::getpid()) + ".glb";
  struct Case {
    const char* tz;
    const char* says;
  };
  // The line break that ends the second text makes sure nothing follows the zone name, such as the
  // hint about --tz.
  const Case cases[] = {
      // Without --tz: the place's own solar time, whatever the machine's zone.
      {"", "with the sun at 09:30 on 2026-06-21, local solar time at 114.41° E (--tz chooses a zone)"},
      {"Asia/Shanghai", "with the sun at 09:30 on 2026-06-21, Asia/Shanghai\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    // The arguments go by position: layout, output file, time, date, zone. Both cases write the
    // same output file, since only the printed message is compared.
    ASSERT_EQ(cli::RunModel({kEveryTool, glb, "09:30", "2026-06-21", c.tz}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find(c.says), std::string::npos) << out.str();
  }
  device::LocalClock::SetFixedZone(std::nullopt);
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
}

}  // namespace
