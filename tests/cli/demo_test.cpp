#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Demo.h"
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
