// The phone ends the app without warning: `halvorn demo` measuring a room
// is killed with SIGKILL at random moments. Each time, the data folder
// holds the draft and at most the temporary file of the draft being
// written; a new start offers the draft, brings back at least every
// segment the killed run had reported kept, and leaves nothing but it. The run
// reports a kept draft on stderr (--verbose) only after the file is in
// place, so a line read from it is a promise the file must keep.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "files/TemporaryFile.h"
#include "support/ShellCommand.h"

namespace fs = std::filesystem;

namespace {

const std::string kBinary = HALVORN_BINARY;
const std::string kScenario = std::string(HALVORN_SOURCE_DIR) + "/assets/scenarios/measure-room.json";

struct Killed {
  std::string stderrText;
  bool killed = false;  // false: the run ended by itself first
  pid_t pid = 0;
};

// Runs the measuring demo with its stderr in a pipe, killing it after
// `delay` (none: lets it end).
Killed RunAndKill(const fs::path& data, const fs::path& album, std::chrono::microseconds delay, bool kill) {
  int pipeEnds[2];
  Killed result;
  if (pipe(pipeEnds) != 0) return result;
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], 2);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    freopen("/dev/null", "w", stdout);
    execl(kBinary.c_str(), kBinary.c_str(), "demo", "--verbose", "--scenario", kScenario.c_str(), "--data",
          data.c_str(), "--album", album.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  result.pid = child;
  if (kill) {
    std::this_thread::sleep_for(delay);
    result.killed = ::kill(child, SIGKILL) == 0;
  }
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) result.stderrText.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.killed = result.killed && WIFSIGNALED(status);
  return result;
}

// The segment count of the last "kept" line; -1 when there is none.
int LastKept(const std::string& text) {
  static const std::regex kept("MeasuringDraft: kept ([0-9]+) segments");
  int last = -1;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kept); it != std::sregex_iterator(); ++it)
    last = std::stoi((*it)[1]);
  return last;
}

// Plays a new start that takes the draft's offer; the segments it then holds.
int SegmentsAfterContinuing(const fs::path& data, const fs::path& album, std::string& output) {
  const fs::path accept = data.parent_path() / "accept.json";
  std::ofstream(accept) << R"({ "steps": [
      { "expectText": "继续上次未保存的测量？", "within": 3 },
      { "press": "Dialog/Panel/OkButton" }, { "wait": 0.2 } ] })";
  int status = 0;
  output = test_support::ShellCommand(kBinary + " demo --scenario '" + accept.string() + "' --data '" +
                                          data.string() + "' --album '" + album.string() + "' 2>&1",
                                      status);
  std::smatch m;
  if (status != 0 || !std::regex_search(output, m, std::regex("Segments \\(([0-9]+)\\)"))) return -1;
  return std::stoi(m[1]);
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
  return names;
}

TEST(MeasuringDraftKill, EveryKeptSegmentSurvivesAKillAndIsOfferedAtTheNextStart) {
  const fs::path base = fs::path(testing::TempDir()) / "measuring-draft-kill";
  fs::remove_all(base);

  // Runs to their end: how long measuring takes here (the second, warm
  // run), and what it keeps.
  Killed whole;
  std::chrono::microseconds full{};
  for (int i = 0; i < 2; ++i) {
    const auto started = std::chrono::steady_clock::now();
    const fs::path folder = base / ("whole-" + std::to_string(i));
    whole = RunAndKill(folder / "data", folder / "album", {}, false);
    full = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  }
  const int all = LastKept(whole.stderrText);
  ASSERT_GT(all, 4) << whole.stderrText;

  std::mt19937 random(21);
  std::uniform_real_distribution<double> moment(0.05, 0.95);
  constexpr int kKills = 10;
  int midRun = 0;
  for (int k = 0; k < kKills; ++k) {
    const fs::path round = base / ("kill-" + std::to_string(k));
    const fs::path data = round / "data", album = round / "album";
    const auto delay = std::chrono::microseconds(static_cast<long>(static_cast<double>(full.count()) * moment(random)));
    const Killed run = RunAndKill(data, album, delay, true);
    const int kept = LastKept(run.stderrText);
    const std::string at = "kill " + std::to_string(k) + " after " + std::to_string(delay.count()) + " us";
    if (run.killed && kept > 0 && kept < all) ++midRun;

    // A kill between writing a new draft and renaming it into place may
    // leave that temporary file; nothing else may be there.
    std::vector<std::string> files = FilesIn(data);
    std::erase_if(files, [](const std::string& name) { return files::TemporaryFile::IsTemporaryName(name); });
    EXPECT_LE(files.size(), 1u) << at << ": no stray file beside the draft";
    if (files.empty()) {
      EXPECT_LT(kept, 0) << at << ": a kept draft went missing";
      continue;
    }
    EXPECT_EQ(files[0], "measuring-draft.json") << at;
    // As such a kill leaves it, so that every round shows the next start
    // clearing it away.
    std::ofstream(data / (".halvorn-" + std::to_string(run.pid) + "-99.tmp")) << R"({ "segments": [)";
    std::string output;
    const int restored = SegmentsAfterContinuing(data, album, output);
    EXPECT_GE(restored, std::max(kept, 0)) << at << "\n" << output;
    EXPECT_EQ(FilesIn(data), std::vector<std::string>{"measuring-draft.json"}) << at << ": the next start left the draft only";
  }
  // The kills must have met the measuring, not only its start or end.
  EXPECT_GT(midRun, 0) << "no kill landed while the room was being measured";
}

}  // namespace
