/*
 * Runs the layout listing in process: as plain text, as CSV, on a missing and an empty folder, and
 * through the command-line parser. A fixture puts two layouts saved by the production writer and
 * two hand-written files into a temporary folder, and the expected rows are built from the paths
 * it records. RunList takes its output and error streams as arguments, so those tests read string
 * streams, while the parsed subcommand prints to std::cout and needs a redirect. Saving goes
 * through the global line manager, which is emptied around each use.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>

#include "Commands.h"
#include "ListCommand.h"
#include "model/Global.h"
#include "storage/LayoutWriter.h"
#include "storage/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Writes a layout with `segments` one-metre walls through the real writer.
void SaveLayout(const fs::path& folder, const std::string& name, const std::string& address, LocalDateTime now,
                int segments) {
  LinesManager& lm = Halvorn::Global::linesManager;
  lm.Clear();
  // Add takes an address, and a deque's emplace_back leaves earlier elements where they are; a
  // growing vector could move them.
  std::deque<Line> store;
  for (int i = 0; i < segments; ++i) {
    Line& line = store.emplace_back();
    line.toolName = "墙";
    line.SetStart({float(i), 0, 0});
    line.SetEnd({float(i + 1), 0, 0});
    lm.Add(&line);
  }
  // ASSERT_EQ returns from the enclosing function on failure, so this helper has to return void.
  ASSERT_EQ(LayoutWriter::SaveDataToLocal(folder, name, address, now, 30.0f, 114.40957f, 30.460993f, lm),
            LayoutWriter::Result::kWritten);
  // Runs while store is still alive, so no address of a destroyed Line stays behind in the global
  // manager.
  lm.Clear();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A folder with two layouts, one with segments that cannot be read, and a
// file that is no layout at all (skipped).
struct Fixture {
  TempFolder folder;
  std::string room, plain, broken;
  Fixture() {
    SaveLayout(folder.path(), "客厅", "武汉市洪山区", {2019, 5, 14, 9, 30, 12}, 2);
    // The subfolder makes the listing descend, and the empty name and address bring out its
    // fallback texts.
    SaveLayout(folder.path() / "old", "", "", {2018, 1, 2, 3, 4, 5}, 1);
    room = (folder.path() / "20190514093012.yxml").string();
    plain = (folder.path() / "old" / "20180102030405.yxml").string();
    // The attributes can be read, but the Line has a non-numeric id and neither Start nor End, so
    // the layout is listed without a segment count.
    broken = folder
                 .Write("broken.yxml", "\xEF\xBB\xBF<Layout><Attribute name=\"a,&quot;b\" address=\"x&#10;y\" "
                                       "time=\"t\" angle=\"1.5\" longtitude=\"2\" latitude=\"-3\" />"
                                       "<Data><Line id=\"zero\" /></Data></Layout>")
                 .string();
    folder.Write("garbage.yxml", "<Layout>");
  }
};

}  // namespace

TEST(ListCommand, PrintsEachReadableLayoutAsTheStartScreenShowsIt) {
  Fixture f;
  std::ostringstream out, err;
  ASSERT_EQ(cli::RunList({f.folder.path().string(), false}, out, err), 0);
  const std::string text = out.str();
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  ASSERT_EQ(text.rfind("Saved layouts in " + f.folder.path().string() + " (3):\n", 0), 0u) << text;
  // One line per layout, in listing order (the line break in the broken
  // layout's address is shown as \n, so it cannot start a line of its own).
  for (const std::string& entry : {
           "客厅 | 武汉市洪山区 | 2019-05-14 09:30:12 | 2 segments | " + f.room + "\n",
           "No Name | --------- | 2018-01-02 03:04:05 | 1 segment | " + f.plain + "\n",
           "a,\"b | x\\ny | t | segments unreadable | " + f.broken + "\n",
       })
    EXPECT_NE(text.find("\n" + entry), std::string::npos) << entry << "\n" << text;
  EXPECT_EQ(Lines(text).size(), 4u) << text;
  EXPECT_EQ(text.find("garbage"), std::string::npos);
}

TEST(ListCommand, CsvHasAHeaderRawValuesAndQuotesWhereNeeded) {
  Fixture f;
  std::ostringstream out, err;
  ASSERT_EQ(cli::RunList({f.folder.path().string(), true}, out, err), 0);
  const std::string csv = out.str();
  ASSERT_EQ(csv.rfind("name,address,time,angle,longitude,latitude,segments,path\n", 0), 0u) << csv;
  // An empty name stays empty here, without the "No Name" of the text form. Coordinates keep seven
  // significant digits, so 114.40957 becomes 114.4096. Unreadable segments leave their field
  // empty, hence the two commas before the path.
  for (const std::string& row : {
           "客厅,武汉市洪山区,2019-05-14 09:30:12,30,114.4096,30.46099,2," + f.room + "\n",
           ",,2018-01-02 03:04:05,30,114.4096,30.46099,1," + f.plain + "\n",
           "\"a,\"\"b\",\"x\ny\",t,1.5,2,-3,," + f.broken + "\n",
       })
    EXPECT_NE(csv.find(row), std::string::npos) << row << "\n" << csv;
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5);  // header, three rows, one quoted line break
}

TEST(ListCommand, AFolderWithoutLayoutsListsNothingAndSaysSo) {
  TempFolder folder;
  const std::string missing = (folder.path() / "absent").string();
  struct Case {
    std::string folder;
    bool csv;
    std::string out, err;
  };
  const std::string header = "name,address,time,angle,longitude,latitude,segments,path\n";
  // With CSV the notice moves to the error stream, so the output stays a valid table with a header
  // and no rows.
  const Case cases[] = {
      {missing, false, "No saved layouts: the data folder " + missing + " does not exist\n", ""},
      {missing, true, header, "No saved layouts: the data folder " + missing + " does not exist\n"},
      {folder.path().string(), false, "No saved layouts in " + folder.path().string() + "\n", ""},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunList({c.folder, c.csv}, out, err), 0);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
  }
  EXPECT_FALSE(fs::exists(missing));  // listing never makes the folder
}

TEST(ListCommand, TheSubcommandTakesDataAndCsvAndRefusesUnknownOptions) {
  Fixture f;
  {
    CLI::App app;
    cli::ChosenCommand chosen;
    cli::AddListCommand(app, chosen);
    app.parse("list --csv --data " + f.folder.path().string(), false);
    ASSERT_TRUE(chosen);
    std::ostringstream captured;
    // Parsing only fills chosen and the call does the listing, so the redirect fits in between.
    // The old buffer goes back before the checks, as captured dies at the end of this block.
    std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
    const int code = chosen();
    std::cout.rdbuf(old);
    EXPECT_EQ(code, 0);
    EXPECT_NE(captured.str().find("2," + f.room + "\n"), std::string::npos) << captured.str();
  }
  {
    CLI::App app;
    cli::ChosenCommand chosen;
    cli::AddListCommand(app, chosen);
    EXPECT_THROW(app.parse("list --sorted", false), CLI::ParseError);
  }
}
