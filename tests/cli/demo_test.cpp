#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "Demo.h"
#include "SeenTexts.h"
#include "engine/Log.h"

TEST(Demo, EachRunWithoutFoldersGetsAFreshOne) {
  const std::filesystem::path base = std::filesystem::path(testing::TempDir()) / "demo-folders";
  std::filesystem::remove_all(base);
  std::string error;
  EXPECT_EQ(cli::NewDemoFolder(base, error), base / "run-1");
  EXPECT_EQ(cli::NewDemoFolder(base, error), base / "run-2");
  std::filesystem::remove(base / "run-1");
  EXPECT_EQ(cli::NewDemoFolder(base, error), base / "run-1");  // a free name is taken again
  // A base under a regular file cannot hold folders.
  std::ofstream(base / "file") << "x";
  EXPECT_TRUE(cli::NewDemoFolder(base / "file", error).empty());
  EXPECT_NE(error.find("cannot make a folder"), std::string::npos) << error;
}

TEST(Demo, BadFilesEndWithAMessageAndANonZeroCode) {
  const std::string dir = testing::TempDir();
  const std::string badWorld = dir + "/bad-world.json";
  std::ofstream(badWorld) << R"({"planes": [{"id": "f", "kind": "floor", "vertices": [[0, 0, 0]]}]})";
  const std::string badScenario = dir + "/bad-scenario.json";
  std::ofstream(badScenario) << R"({"steps": [{"tap": "here"}]})";
  struct Case { cli::DemoOptions options; const char* message; };
  const Case cases[] = {
      {{badWorld, "", std::nullopt, std::nullopt}, "bad-world.json: planes[0]"},
      {{"", badScenario, std::nullopt, std::nullopt}, "bad-scenario.json: steps[0].tap"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_NE(cli::RunDemo(c.options, out, err), 0);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
}

namespace {

using scenario::TimelineEntry;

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
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("demo-room-" + std::to_string(::getpid())) / scenario;
    std::filesystem::remove_all(dir);
    cli::DemoOptions options;
    options.scenario = assets + scenario;
    options.data = (dir / "data").string();
    options.album = (dir / "album").string();
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunDemo(options, out, err), 0) << err.str();
    const std::string text = out.str();
    // The world's room: walls at x = +-2.0 and z = +-1.6, the door and window where the world has them.
    EXPECT_NE(text.find("run 0, closed: 4.00 m x 3.20 m, area 12.80 m², perimeter 14.40 m (8 segments)"),
              std::string::npos)
        << text;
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
  auto run = [&](bool verbose) {
    cli::DemoOptions options;
    options.data = (dir / (verbose ? "v" : "p") / "data").string();
    options.album = (dir / (verbose ? "v" : "p") / "album").string();
    options.verbose = verbose;
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunDemo(options, out, err), 0) << err.str();
    return out.str();
  };
  auto count = [](const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  };
  const std::string plain = run(false);
  EXPECT_EQ(count(plain, "文件成功保存至系统相簿！"), 1) << plain;  // one line, however often it showed
  EXPECT_EQ(count(plain, "\n  OK "), 1) << plain;
  EXPECT_EQ(count(plain, " + "), 0) << "no raw events";
  EXPECT_EQ(plain.find("Plan points"), std::string::npos);
  const std::string verbose = run(true);
  EXPECT_NE(verbose.find("Plan points"), std::string::npos);
  EXPECT_GT(count(verbose, " + OK"), 1);
  EXPECT_NE(verbose.find(" - 文件成功保存至系统相簿！"), std::string::npos);
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
}
