/*
 * Runs the demo command in-process with string streams and checks its report, its exit code and
 * the files it leaves. Most tests fill a DemoOptions with a world, a scenario and folders of their
 * own, call cli::RunDemo and search the text it printed; two others check the folder naming and
 * the merging of shown and hidden texts on their own. The log level and the fixed clock belong to
 * the whole process, so a test that changes them sets them back. Folders carry the process id
 * where runs side by side could otherwise meet.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <chrono>
#include <string>

#include <unistd.h>

#include "Demo.h"
#include "SeenTexts.h"
#include "device/LocalClock.h"
#include "engine/Log.h"

TEST(Demo, EachRunWithoutFoldersGetsAFreshOne) {
  const std::filesystem::path base = std::filesystem::path(testing::TempDir()) / "demo-folders";
  // Folders left by an earlier run would shift the numbers, and the names expected below count
  // from run-1.
  std::filesystem::remove_all(base);
  std::string error;
  EXPECT_EQ(cli::NewDemoFolder(base, error), base / "run-1");
  EXPECT_EQ(cli::NewDemoFolder(base, error), base / "run-2");
  std::filesystem::remove(base / "run-1");
  // run-2 still exists here, so the search takes the lowest free number and not the one after the
  // highest.
  EXPECT_EQ(cli::NewDemoFolder(base, error), base / "run-1");  // a free name is taken again
  // A base under a regular file cannot hold folders.
  std::ofstream(base / "file") << "x";
  // An empty path is the sign of failure, and the reason is handed back through `error`.
  EXPECT_TRUE(cli::NewDemoFolder(base / "file", error).empty());
  EXPECT_NE(error.find("cannot make a folder"), std::string::npos) << error;
}

TEST(Demo, BadFilesEndWithAMessageAndANonZeroCode) {
  const std::string dir = testing::TempDir();
  const std::string badWorld = dir + "/bad-world.json";
  // The floor has a single vertex, which spans no area. The message must point at the plane by its
  // index, planes[0].
  std::ofstream(badWorld) << R"({"planes": [{"id": "f", "kind": "floor", "vertices": [[0, 0, 0]]}]})";
  const std::string badScenario = dir + "/bad-scenario.json";
  // The JSON itself is well formed; only the value of `tap` is of the wrong kind, so the message
  // names the path down to that key.
  std::ofstream(badScenario) << R"({"steps": [{"tap": "here"}]})";
  struct Case { cli::DemoOptions options; const char* message; };
  // The options are given in member order: world, scenario, then the two folders. An empty world
  // or scenario names no file, so each case has just one bad file.
  const Case cases[] = {
      {{badWorld, "", std::nullopt, std::nullopt}, "bad-world.json: planes[0]"},
      {{"", badScenario, std::nullopt, std::nullopt}, "bad-scenario.json: steps[0].tap"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    // Only a non-zero code is asked for here, so the exact number may change without breaking this
    // test.
    EXPECT_NE(cli::RunDemo(c.options, out, err), 0);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
}

namespace {

using scenario::TimelineEntry;

// Turns the merged texts into one short string, so a whole case can be compared at once. Times
// become tenths of a second: shown at 0.5 and gone at 1.0 gives "OK: 5-10;". A stretch that never
// ended has -1 as its end and prints as -10, hence the double dash in "5--10". int() cuts off
// instead of rounding, so case times should be whole tenths.
std::string Compact(const std::vector<TimelineEntry>& events) {
  std::string out;
  for (const cli::SeenText& t : cli::SeenTexts::From(events)) {
    out += t.text + ":";
    for (const auto& s : t.stretches) out += " " + std::to_string(int(s.shown * 10)) + "-" + std::to_string(int(s.gone * 10));
    out += ";";
  }
  return out;
}

}  // namespace

TEST(Demo, EachSeenTextIsToldOnceWithWhenItShowedAndWent) {
  struct Case {
    const char* what;
    std::vector<TimelineEntry> events;
    std::string told;  // text: shown-gone in tenths, -10 for still showing
  };
  // Each event is a time in seconds, whether the text appeared or went, and the text. In the last
  // case X goes without ever having appeared and leaves no entry. Y appears at 0.2 and again at
  // 0.3, which starts no second stretch; it goes at 0.4, and the second going at 0.5 is ignored,
  // so one stretch 2-4 remains.
  const Case cases[] = {
      {"shown twice", {{0.5, true, "OK"}, {1.0, false, "OK"}, {2.0, true, "OK"}, {3.0, false, "OK"}}, "OK: 5-10 20-30;"},
      {"still on screen at the end", {{0.5, true, "工具"}}, "工具: 5--10;"},
      {"in order of first showing",
       {{0.1, true, "B"}, {0.2, true, "A"}, {0.3, false, "B"}, {0.4, true, "B"}},
       "B: 1-3 4--10;A: 2--10;"},
      {"gone without showing, shown twice in a row",
       {{0.1, false, "X"}, {0.2, true, "Y"}, {0.3, true, "Y"}, {0.4, false, "Y"}, {0.5, false, "Y"}},
       "Y: 2-4;"},
  };
  for (const Case& c : cases) EXPECT_EQ(Compact(c.events), c.told) << c.what;
}

TEST(Demo, BothScenariosMeasureTheRoomAsItIsAndSayItsSize) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  const std::string assets = std::string(HALVORN_SOURCE_DIR) + "/assets/scenarios/";
  for (const char* scenario : {"whole-app.json", "measure-room.json"}) {
    SCOPED_TRACE(scenario);
    // The scenario's file name becomes a folder name, which keeps the layouts and pictures of the
    // two runs apart.
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("demo-room-" + std::to_string(::getpid())) / scenario;
    std::filesystem::remove_all(dir);
    cli::DemoOptions options;
    options.scenario = assets + scenario;
    options.data = (dir / "data").string();
    options.album = (dir / "album").string();
    std::ostringstream out, err;
    // ASSERT leaves the test here, because the checks on the report mean little after a failed
    // run.
    ASSERT_EQ(cli::RunDemo(options, out, err), 0) << err.str();
    const std::string text = out.str();
    // The world's room: walls at x = +-2.0 and z = +-1.6, the door and window where the world has them.
    EXPECT_NE(text.find("run 0, closed: 4.00 m x 3.20 m, area 12.80 m², perimeter 14.40 m (8 segments)"),
              std::string::npos)
        << text;
    // Each row gives start, end and length: from x = -2.00 to 0.60 is 2.60 m, and the opening up
    // to 1.50 is 0.90 m. The third row runs towards smaller x because the outline goes round the
    // room and comes back along the opposite wall. Those two walls split in three, plus two whole
    // ones, make the 8 segments; 2 x (4.00 + 3.20) is the 14.40 m perimeter.
    for (const char* row : {"(-2.00, 0.00, -1.60)  (0.60, 0.00, -1.60)     2.60 m",
                            "(0.60, 0.00, -1.60)   (1.50, 0.00, -1.60)     0.90 m",
                            "(0.75, 0.00, 1.60)    (-0.75, 0.00, 1.60)     1.50 m"})
      EXPECT_NE(text.find(row), std::string::npos) << row;
  }
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
}

TEST(Demo, ThePlainOutputIsCompactAndVerboseAddsTheRawEvents) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / ("demo-verbose-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Each mode gets its own folders, so the verbose run does not start with the layouts that the
  // plain run saved.
  auto run = [&](bool verbose) {
    cli::DemoOptions options;
    options.data = (dir / (verbose ? "v" : "p") / "data").string();
    options.album = (dir / (verbose ? "v" : "p") / "album").string();
    options.verbose = verbose;
    std::ostringstream out, err;
    // The lambda returns a string, and ASSERT macros work only in functions returning void, so
    // EXPECT is used.
    EXPECT_EQ(cli::RunDemo(options, out, err), 0) << err.str();
    return out.str();
  };
  auto count = [](const std::string& text, const std::string& part) {
    int n = 0;
    // The search moves on by one character after each hit, so overlapping matches would be counted
    // too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  };
  const std::string plain = run(false);
  EXPECT_EQ(count(plain, "文件成功保存至系统相簿！"), 1) << plain;  // one line, however often it showed
  // The line break, the two spaces and the space after it tie the match to the start of a row, so
  // an OK inside another line does not count.
  EXPECT_EQ(count(plain, "\n  OK "), 1) << plain;
  EXPECT_EQ(count(plain, " + "), 0) << "no raw events";
  EXPECT_EQ(plain.find("Plan points"), std::string::npos);
  const std::string verbose = run(true);
  EXPECT_NE(verbose.find("Plan points"), std::string::npos);
  // OK appears more than once among the raw events, which shows that the single row in the plain
  // output really gathers several showings.
  EXPECT_GT(count(verbose, " + OK"), 1);
  EXPECT_NE(verbose.find(" - 文件成功保存至系统相簿！"), std::string::npos);
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
}

TEST(Demo, EachFailureWorldHasAScenarioThatShowsWhatTheUserMeets) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  const std::filesystem::path assets = std::filesystem::path(HALVORN_SOURCE_DIR) / "assets";
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / ("demo-worlds-" + std::to_string(::getpid()));
  struct Case {
    const char* name;  // of both the world and its scenario
    const char* seen;  // a text the user sees
    bool ends;         // the app ends on the dialog's 确定
  };
  const Case cases[] = {
      {"not-compatible", "This device does not support the AR engine. Exit.", true},
      {"config-unsupported", "This config is not supported on this device, exit now.", true},
      {"permission-denied", "This app require camera permission", true},
      {"install-needed", "工具", false},  // after the install flow the session starts and finds the floor
  };
  for (const Case& c : cases) {
    cli::DemoOptions options;
    // World and scenario share one file name, so a new failure world needs a file in both folders
    // and a row in the table above.
    options.world = (assets / "worlds" / (std::string(c.name) + ".json")).string();
    options.scenario = (assets / "scenarios" / (std::string(c.name) + ".json")).string();
    options.data = (dir / c.name / "data").string();
    options.album = (dir / c.name / "album").string();
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunDemo(options, out, err), 0) << c.name << ": " << err.str();
    // The text must open a row of the report; the same words further inside a line would not be
    // enough.
    EXPECT_NE(out.str().find("\n  " + std::string(c.seen) + " "), std::string::npos) << c.name << ":\n" << out.str();
    // Comparing two booleans checks both directions: the first three worlds must end the app, and
    // install-needed must not.
    EXPECT_EQ(out.str().find("The app ended") != std::string::npos, c.ends) << c.name << ":\n" << out.str();
  }
  std::filesystem::remove_all(dir);
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
}

TEST(Demo, RunsAgainInADataFolderThatAlreadyHoldsLayouts) {
  // The start screen then lists them first; the demo measures a new room,
  // keeps the earlier files and lists only the new ones as written.
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / ("demo-again-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  cli::DemoOptions options;
  options.data = (dir / "data").string();
  options.album = (dir / "album").string();
  using namespace std::chrono;
  // sys_days counts in UTC, so the first run happens at 02:00 UTC on 2026-06-21, whatever the
  // machine's clock says.
  device::LocalClock::SetFixedNow(sys_days{year{2026} / 6 / 21} + hours{2});
  std::ostringstream first, err;
  ASSERT_EQ(cli::RunDemo(options, first, err), 0) << err.str();
  // Cuts out the block from the "Files written" heading up to the next blank line, or to the end
  // if there is none. The heading has to be there: without it substr gets npos and throws.
  const auto written = [](const std::string& out) {
    const size_t from = out.find("Files written\n");
    return out.substr(from, out.find("\n\n", from) - from);
  };
  // Both folders were empty before the first run, so it has no earlier files to speak of.
  EXPECT_EQ(written(first.str()).find("earlier files"), std::string::npos) << written(first.str());
  const std::string firstFiles = written(first.str());

  // The clock moves on an hour. With the same second, both runs would give their layout the same
  // file name, and the count of two below could not come out.
  device::LocalClock::SetFixedNow(sys_days{year{2026} / 6 / 21} + hours{3});  // layout files are named by the second
  std::ostringstream second;
  const int code = cli::RunDemo(options, second, err);
  // The clock is released before the ASSERT, so a failed second run does not leave later tests
  // with a fixed time.
  device::LocalClock::SetFixedNow(std::nullopt);
  ASSERT_EQ(code, 0) << err.str() << second.str();
  EXPECT_NE(second.str().find("4.00 m x 3.20 m, area 12.80 m²"), std::string::npos) << second.str();
  const std::string secondFiles = written(second.str());
  // (The album's count depends on which album this process's plan renderer was first given.)
  EXPECT_NE(secondFiles.find(" earlier files in these folders kept as they were)"), std::string::npos) << secondFiles;
  EXPECT_NE(secondFiles.find("layout file"), std::string::npos) << secondFiles;
  // Looks at the layouts now on disk and picks those the first report named; none of them may turn
  // up in the second report's list.
  for (const auto& entry : std::filesystem::directory_iterator(dir / "data"))
    if (entry.path().extension() == ".yxml" && firstFiles.find(entry.path().string()) != std::string::npos)
      EXPECT_EQ(secondFiles.find(entry.path().string()), std::string::npos) << "the earlier file is not listed as written";
  int layouts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "data")) layouts += entry.path().extension() == ".yxml";
  // One layout from each run: the second run neither replaced nor removed the first one's file.
  EXPECT_EQ(layouts, 2);
  std::filesystem::remove_all(dir);
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
}
