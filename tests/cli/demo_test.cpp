#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Demo.h"
#include "engine/Log.h"

TEST(Demo, MeasuresTheDefaultRoomAndPrintsPiecesAndTimeline) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  std::ostringstream out, err;
  EXPECT_EQ(cli::RunDemo({}, out, err), 0) << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("Segments (8)"), std::string::npos) << text;
  EXPECT_NE(text.find("单开门"), std::string::npos);
  EXPECT_NE(text.find("窗"), std::string::npos);
  EXPECT_NE(text.find("+ 工具"), std::string::npos);  // the tool menu on the time line
  std::ostringstream again, err2;
  EXPECT_EQ(cli::RunDemo({}, again, err2), 0) << err2.str();  // a second run in one process
  EXPECT_EQ(again.str(), text);
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
}

TEST(Demo, BadFilesEndWithAMessageAndANonZeroCode) {
  const std::string dir = testing::TempDir();
  const std::string badWorld = dir + "/bad-world.json";
  std::ofstream(badWorld) << R"({"planes": [{"id": "f", "kind": "floor", "vertices": [[0, 0, 0]]}]})";
  const std::string badScenario = dir + "/bad-scenario.json";
  std::ofstream(badScenario) << R"({"steps": [{"tap": "here"}]})";
  struct Case { cli::DemoOptions options; const char* message; };
  const Case cases[] = {
      {{badWorld, "", std::nullopt}, "bad-world.json: planes[0]"},
      {{"", badScenario, std::nullopt}, "bad-scenario.json: steps[0].tap"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_NE(cli::RunDemo(c.options, out, err), 0);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
}
