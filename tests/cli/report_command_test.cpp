// halvorn report on the sample layout in each text format, and its errors.

#include <gtest/gtest.h>

#include <cmath>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ReportCommand.h"
#include "engine/Log.h"

namespace {

// The path comes from the HALVORN_SOURCE_DIR macro, so the tests find the layout whatever folder
// they are started in.
const std::string kEveryTool = std::string(HALVORN_SOURCE_DIR) + "/assets/layouts/every-tool.yxml";

// Binary mode keeps the bytes as written, line ends included. A file that cannot be opened gives
// an empty string, not an error, so a missing report shows up in the caller's checks.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The extension of the file name picks the format: .json, .csv or .md. A failed run is reported
// with EXPECT because ASSERT cannot be used in a function that returns a value; the caller still
// gets whatever the file holds.
std::string Report(const std::string& file, double dahanHours = 3.0) {
  const std::string out = testing::TempDir() + "/" + file;
  std::ostringstream text, err;
  cli::ReportOptions options{kEveryTool, out, dahanHours, std::nullopt};
  EXPECT_EQ(cli::RunReport(options, text, err), 0) << err.str();
  return Slurp(out);
}

}  // namespace

// The 8 x 6 sample room: 48 m2, 28 m around; its solid wall lines are 23.5
// m long (28 less 3 m of glass wall and 1.5 m of railing), its ten openings
// 27.15 m2. One east-facing glazed door, four north-facing openings.
TEST(ReportCommand, JsonHasTheRoomsOpeningsAndSunlight) {
  const nlohmann::json j = nlohmann::json::parse(Report("report.json"));
  EXPECT_EQ(j["schema"], "halvorn-report/1");
  EXPECT_EQ(j["layout"]["name"], "样板间");
  EXPECT_EQ(j["wallHeight"], 2.7);
  // Must stop here on a wrong count: indexing a const json array out of range is undefined.
  ASSERT_EQ(j["rooms"].size(), 1u);
  const auto& room = j["rooms"][0];
  EXPECT_NEAR(room["area"].get<double>(), 48.0, 1e-6);
  EXPECT_NEAR(room["perimeter"].get<double>(), 28.0, 1e-5);
  // 23.5 x 2.7 = 63.45 m2 of wall, less 27.15 m2 of openings, leaves 36.30 m2; the CSV and
  // Markdown tests expect the same figure.
  EXPECT_NEAR(room["wallSurface"].get<double>(), 23.5 * 2.7 - 27.15, 1e-4);
  EXPECT_NEAR(room["volume"].get<double>(), 48.0 * 2.7, 1e-5);
  EXPECT_EQ(room["openings"].size(), 10u);
  EXPECT_EQ(room["countByKind"]["door"], 7);
  EXPECT_EQ(j["sunlight"]["note"], "unobstructed by other buildings");
  EXPECT_EQ(room["name"], "样板间");
  // Every number of the rooms as the text shows it: to the millimetre (areas
  // and hours to 0.01), never 129.60000000000002.
  std::vector<const nlohmann::json*> stack{&j["rooms"]};
  // Walks the tree with its own stack instead of recursion. The pointers stay good because j is
  // const and outlives the loop.
  while (!stack.empty()) {
    const nlohmann::json* v = stack.back();
    stack.pop_back();
    if (v->is_structured()) {
      for (const auto& item : *v) stack.push_back(&item);
    } else if (v->is_number_float()) {
      const double x = v->get<double>();
      // Exact equality is meant: 36.3 becomes 36300 / 1000, which is the same double the parser
      // makes of "36.3". Left-over digits beyond the third decimal break it.
      EXPECT_EQ(x, std::round(x * 1000.0) / 1000.0) << v->dump();
      // 129.60000000000002 is 18 characters long, so float noise also fails on length.
      EXPECT_LE(v->dump().size(), 12u) << v->dump();
    }
  }
  const auto& windows = room["sunlight"]["windows"];
  // Only the glazed openings are listed: the east door and the four to the north, out of ten.
  ASSERT_EQ(windows.size(), 5u);
  EXPECT_EQ(windows[0]["tool"], "玻璃单开门");
  EXPECT_NEAR(windows[0]["facing"].get<double>(), 90.0, 1e-6);
  EXPECT_EQ(windows[0]["days"][0]["day"], "dahan");
  EXPECT_EQ(windows[0]["days"][0]["date"], "2026-01-20");
  EXPECT_EQ(windows[0]["days"][0]["first"], "08:00");
  EXPECT_EQ(windows[0]["days"][0]["last"], "12:00");
  // 08:00 to 12:00 is 4 hours, above the 3 that Report asks for by default.
  EXPECT_EQ(windows[0]["days"][0]["verdict"], "pass");
  // A window with no sun has null for its times, and its zero hours fail the 3 asked for.
  EXPECT_TRUE(windows[1]["days"][0]["first"].is_null());
  EXPECT_EQ(windows[1]["days"][0]["verdict"], "fail");
  EXPECT_EQ(j["sunlight"]["days"][1]["date"], "2026-12-22");
}

TEST(ReportCommand, CsvHasOneRowPerRunAndMarkdownSaysWhatTheSunIgnores) {
  const std::string csv = Report("report.csv");
  std::istringstream lines(csv);
  std::string header, row, extra;
  std::getline(lines, header);
  std::getline(lines, row);
  // The sample has one room, so a third line would be a stray row. A newline that ends the row
  // does not count as another line.
  EXPECT_FALSE(std::getline(lines, extra));
  // rfind with position 0 tests for a prefix: it can match at the start and nowhere else.
  EXPECT_EQ(header.rfind("room,closed,area,perimeter,wallSurface,volume,", 0), 0u);
  EXPECT_EQ(row.rfind("1,yes,48,", 0), 0u) << row;
  // Lengths to the millimetre and areas to 0.01 m², with no float noise.
  EXPECT_NE(row.find("1,yes,48,28,36.3,129.6,28,"), std::string::npos) << row;
  // The room's one name, as the PDF, the DXF and the Markdown call it.
  EXPECT_NE(row.find(",4,pass,3,pass,unobstructed by other buildings,样板间"), std::string::npos) << row;

  const std::string md = Report("report.md");
  EXPECT_NE(md.find("| 样板间 | 是 | 48.00 | 28.00 | 36.30 | 129.60 |"), std::string::npos) << md;
  // 6 is the door's number among all the room's openings, not among its five glazed ones.
  EXPECT_NE(md.find("| 样板间 | 6 | 玻璃单开门 |"), std::string::npos) << md;
  EXPECT_NE(md.find("未计周边建筑遮挡"), std::string::npos);
  EXPECT_NE(md.find("unobstructed by other buildings"), std::string::npos);
}

TEST(ReportCommand, BadInputEndsWithAMessageAndItsCode) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  const std::string dir = testing::TempDir();
  const std::string garbage = dir + "/garbage-report.yxml";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before RunReport opens it.
  std::ofstream(garbage) << "not a layout";
  struct Case {
    cli::ReportOptions options;
    int code;
    const char* message;
  };
  // Exit code 1 is for a file that cannot be read or written, 2 for an option value that is
  // refused. 2026-02-30 has the right shape but is no calendar day.
  const Case cases[] = {
      {{dir + "/missing.yxml", dir + "/m.json", 3.0, std::nullopt}, 1, "no such layout file"},
      {{garbage, dir + "/g.json", 3.0, std::nullopt}, 1, "not a readable layout file"},
      {{kEveryTool, dir + "/no-folder/x.json", 3.0, std::nullopt}, 1, "cannot write"},
      {{kEveryTool, dir + "/x.txt", 3.0, std::nullopt}, 2, ".json, .csv or .md"},
      {{kEveryTool, dir + "/x.json", 2.5, std::nullopt}, 2, "--dahan-hours"},
      {{kEveryTool, dir + "/x.json", 3.0, "2026-02-30"}, 2, "--date"},
  };
  for (const Case& c : cases) {
    std::ostringstream text, err;
    EXPECT_EQ(cli::RunReport(c.options, text, err), c.code) << c.message;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
}
