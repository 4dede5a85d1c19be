// halvorn sun --layout: the windows' sunlight table of a layout file.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "SunCommand.h"
#include "engine/Log.h"

namespace {

const std::string kEveryTool = std::string(HALVORN_SOURCE_DIR) + "/assets/layouts/every-tool.yxml";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

// The sample room (north angle 0, 30.46 N) has one east-facing glazed door
// and four north-facing glazed openings: rows for each window and day, then
// the room's total, all in the fixed header's columns.
TEST(SunLayout, CsvRowsPerWindowAndDayThenTheRoomTotal) {
  cli::SunOptions options;
  options.layout = kEveryTool;
  options.csv = true;
  options.date = "2026-06-21";
  std::ostringstream out, err;
  ASSERT_EQ(cli::RunSun(options, out, err), 0) << err.str();
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 1u + 5 * 3 + 3);
  EXPECT_EQ(lines[0], "room,window,tool,facing,day,date,hours,first,last,verdict,spans,name");
  // Windows keep the numbers of the room's openings list (the glazed door is its sixth opening).
  EXPECT_EQ(lines[1], "1,6,玻璃单开门,90.00,dahan,2026-01-20,4,08:00,12:00,pass,08:00-12:00,样板间");
  EXPECT_EQ(lines[2], "1,6,玻璃单开门,90.00,dongzhi,2026-12-22,3,09:00,12:00,pass,09:00-12:00,样板间");
  EXPECT_EQ(lines[3].rfind("1,6,玻璃单开门,90.00,date,2026-06-21,", 0), 0u) << lines[3];
  EXPECT_NE(lines[3].find(",,"), std::string::npos) << lines[3];  // no verdict for a chosen date
  EXPECT_EQ(lines[4], "1,7,窗,0.00,dahan,2026-01-20,0,,,fail,,样板间");
  EXPECT_EQ(lines[16], "1,,,,dahan,2026-01-20,4,08:00,12:00,pass,08:00-12:00,样板间");
}

TEST(SunLayout, TextSaysOtherBuildingsAreNotCountedAndBadInputFails) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  cli::SunOptions options;
  options.layout = kEveryTool;
  std::ostringstream out, err;
  ASSERT_EQ(cli::RunSun(options, out, err), 0);
  EXPECT_NE(out.str().find("unobstructed by other buildings"), std::string::npos);
  EXPECT_NE(out.str().find("样板间  total"), std::string::npos) << out.str();

  struct Case {
    const char* layout;
    const char* date;
    double dahanHours;
    int code;
  };
  for (const Case c : {Case{"/no/such.yxml", nullptr, 3, 1}, Case{kEveryTool.c_str(), "2026-13-01", 3, 2},
                       Case{kEveryTool.c_str(), nullptr, 4, 2}}) {
    cli::SunOptions bad;
    bad.layout = c.layout;
    if (c.date) bad.date = c.date;
    bad.dahanHours = c.dahanHours;
    std::ostringstream o, e;
    EXPECT_EQ(cli::RunSun(bad, o, e), c.code) << c.layout;
    EXPECT_FALSE(e.str().empty());
  }
}
