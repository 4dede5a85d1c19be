// Layouts made by someone else's phone, built to attack: every output of
// halvorn is read back by the kind of program that consumes it (a strict
// JSON parser, a CSV reader, a Markdown renderer's HTML, ezdxf, an XML
// parser, the bytes a terminal would get), and a place that is not on
// Earth is refused in one line instead of looped over.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "storage/TempFolder.h"
#include "support/ShellCommand.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kEveryTool = std::string(HALVORN_SOURCE_DIR) + "/assets/layouts/every-tool.yxml";
const std::string kConsume = std::string(HALVORN_SOURCE_DIR) + "/tests/cli/consume.py";
const std::string kReadDxf = std::string(HALVORN_SOURCE_DIR) + "/tests/documents/read_dxf.py";
constexpr const char* kPython = "/usr/bin/python3";

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Shell word for a path.
std::string Q(const fs::path& p) { return "'" + p.string() + "'"; }

struct Outcome {
  int code = -1;  // 124: killed by the time-out (a hang)
  std::string out, err;
};

// Runs halvorn with `args`, killed after 30 s.
Outcome Halvorn(const std::string& args, const fs::path& scratch, const std::string& env = "") {
  const std::string command = env + " timeout 30 " + std::string(HALVORN_BINARY) + " " + args + " >" +
                              Q(scratch / "stdout") + " 2>" + Q(scratch / "stderr");
  const int status = std::system(command.c_str());
  Outcome run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = Slurp(scratch / "stdout");
  run.err = Slurp(scratch / "stderr");
  return run;
}

// What a consumer makes of an output (consume.py), or null when it rejects it.
json Consume(const std::string& mode, const fs::path& file) {
  int status = 0;
  const std::string text = test_support::ShellCommand(std::string(kPython) + " " + kConsume + " " + mode + " " +
                                                          Q(file) + " 2>&1",
                                                      status);
  if (status != 0) {
    ADD_FAILURE() << mode << " reader rejects " << file << ": " << text;
    return nullptr;
  }
  return json::parse(text);
}

// Why a reader cannot run here, or empty.
std::string Missing() {
  int status = 0;
  test_support::ShellCommand(std::string(kPython) + " -c 'import ezdxf' 2>&1", status);
  if (status != 0) return "/usr/bin/python3 cannot import ezdxf (scripts/install-deps.sh installs python3-ezdxf)";
  test_support::ShellCommand("command -v cmark-gfm >/dev/null 2>&1", status);
  if (status != 0) return "no cmark-gfm (scripts/install-deps.sh installs it)";
  return "";
}

// XML attribute text for any bytes: markup characters and control
// characters as references, every other byte as it is (bad UTF-8 included).
std::string Attr(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '"') out += "&quot;";
    else if (c < 0x20 || c == 0x7F) out += "&#" + std::to_string(c) + ";";
    else out += static_cast<char>(c);
  }
  return out;
}

struct Hostile {
  std::string name, address, windowTool;
  std::string longitude = "114.40957", latitude = "30.46099";
};

// The sample room with the header and the window's tool name replaced.
fs::path WriteLayout(const fs::path& folder, const std::string& file, const Hostile& h) {
  std::string text = Slurp(kEveryTool);
  const size_t from = text.find("<Attribute "), to = text.find("/>", from);
  EXPECT_NE(to, std::string::npos);
  text.replace(from, to + 2 - from,
               "<Attribute name=\"" + Attr(h.name) + "\" address=\"" + Attr(h.address) +
                   "\" time=\"2026-12-23 09:00:00\" angle=\"0\" longtitude=\"" + h.longitude + "\" latitude=\"" +
                   h.latitude + "\" />");
  if (!h.windowTool.empty()) {
    const size_t at = text.find("<Line name=\"窗\"");
    EXPECT_NE(at, std::string::npos);
    text.replace(at, std::string("<Line name=\"窗\"").size(), "<Line name=\"" + Attr(h.windowTool) + "\"");
  }
  const fs::path path = folder / file;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The bytes a terminal would act on: C0 controls but the line feed, DEL,
// and the C1 controls (U+0080..U+009F in UTF-8).
bool HasTerminalControl(const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c < 0x20 && c != '\n') || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(s[i + 1]) <= 0x9F)
      return true;
  }
  return false;
}

// A name that tries everything at once: a formula, DXF groups that would
// add a LINE on a layer "EVIL", a script, terminal escapes (retitle, BEL,
// clear screen, a C1 CSI), a stray byte and a character XML cannot carry.
const std::string kFormula = "=HYPERLINK(\"http://127.0.0.1:9/\",\"x\")";
const std::string kDxfGroups = "\n  0\nLINE\n  8\nEVIL\n 10\n0\n 20\n0\n 11\n5\n 21\n5\n  0\nTEXT";
const std::string kScript = "<script>alert(1)</script>";
const std::string kTerminal = "\x1b]0;pwned\x07\x1b[2J\xc2\x9b" "31m";
const Hostile kAttack{kFormula + kDxfGroups + kScript + kTerminal + "\xff" + "\xef\xbf\xbf",
                      "@SUM(A1)<img src=\"http://127.0.0.1:9/a.png\"> **b** [x](http://127.0.0.1:9/)\xe5\xae",
                      "+窗|<b>x</b>`c`\x07"};

class HostileLayout : public testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = Missing(); !why.empty()) GTEST_SKIP() << why;
    layout = WriteLayout(dir.path(), "attack.yxml", kAttack);
  }
  TempFolder dir;
  fs::path layout;
};

}  // namespace

TEST_F(HostileLayout, ReportJsonParsesStrictlyWithTheBadBytesReplaced) {
  const fs::path out = dir.path() / "r.json";
  const Outcome run = Halvorn("report " + Q(layout) + " -o " + Q(out), dir.path());
  ASSERT_EQ(run.code, 0) << run.err;
  const json j = Consume("json", out);
  ASSERT_TRUE(j.is_object());
  const std::string name = j["layout"]["name"];
  EXPECT_EQ(name.rfind(kFormula + kDxfGroups + kScript, 0), 0u) << name;
  EXPECT_NE(name.find("\xef\xbf\xbd\xef\xbf\xbd"), std::string::npos) << "U+FFFF and the stray byte as U+FFFD";
  EXPECT_EQ(name.find("\x1b"), std::string::npos) << "no ESC kept: XML cannot carry it";
  EXPECT_NE(j.dump().find("+窗|<b>x</b>`c`"), std::string::npos) << "the window keeps its tool name";

  // The glTF of the model, a JSON document too.
  const fs::path model = dir.path() / "m.gltf";
  ASSERT_EQ(Halvorn("model " + Q(layout) + " -o " + Q(model), dir.path()).code, 0);
  EXPECT_TRUE(Consume("json", model).is_object());
}

TEST_F(HostileLayout, MarkdownRendersTheTextsAsTextAndKeepsTheTables) {
  const fs::path out = dir.path() / "r.md";
  const Outcome run = Halvorn("report " + Q(layout) + " -o " + Q(out), dir.path());
  ASSERT_EQ(run.code, 0) << run.err;
  const json md = Consume("md", out);
  ASSERT_TRUE(md.is_object());
  // Only the report's own elements: no script, image, link, emphasis or code.
  for (const std::string tag : md["tags"])
    EXPECT_NE(std::string("h1 h2 li p table tbody td th thead tr ul").find(tag), std::string::npos) << tag;
  const std::string text = md["text"];
  for (const std::string shown : {kScript, std::string("<img src=\"http://127.0.0.1:9/a.png\"> **b** [x]"),
                                  std::string("+窗|<b>x</b>`c`")})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  // Every row of a table has its header's number of cells.
  size_t header = 0;
  for (const json& row : md["rows"]) {
    if (row.size() > 0 && (row[0] == "房间")) header = row.size();
    EXPECT_EQ(row.size(), header) << row.dump();
  }
}

TEST_F(HostileLayout, CsvCellsAreNeverFormulas) {
  // list --csv: the layout's name and address; sun --layout --csv: tool names.
  fs::create_directories(dir.path() / "data");
  fs::copy_file(layout, dir.path() / "data" / "attack.yxml");
  Outcome run = Halvorn("list --csv --data " + Q(dir.path() / "data"), dir.path());
  ASSERT_EQ(run.code, 0) << run.err;
  std::ofstream(dir.path() / "list.csv", std::ios::binary) << run.out;
  const json list = Consume("csv", dir.path() / "list.csv");
  ASSERT_EQ(list.size(), 2u) << list.dump();
  EXPECT_EQ(std::string(list[1][0]).rfind("'" + kFormula, 0), 0u) << list[1][0];
  EXPECT_EQ(std::string(list[1][1]).rfind("'@SUM(A1)", 0), 0u) << list[1][1];

  run = Halvorn("sun --layout " + Q(layout) + " --csv", dir.path());
  ASSERT_EQ(run.code, 0) << run.err;
  std::ofstream(dir.path() / "sun.csv", std::ios::binary) << run.out;
  const json sun = Consume("csv", dir.path() / "sun.csv");
  int windowRows = 0;
  for (const json& row : sun) {
    ASSERT_EQ(row.size(), sun[0].size()) << row.dump();
    const std::string tool = row[2];
    EXPECT_TRUE(tool.empty() || std::string("=+-@\t\r").find(tool[0]) == std::string::npos) << tool;
    if (tool == "'+窗|<b>x</b>`c`\xef\xbf\xbd") ++windowRows;  // BEL cannot be carried: U+FFFD
  }
  EXPECT_EQ(windowRows, 2) << run.out;  // 大寒 and 冬至

  // report -o .csv: the one closed room goes by the layout's name.
  const fs::path report = dir.path() / "r.csv";
  run = Halvorn("report " + Q(layout) + " -o " + Q(report), dir.path());
  ASSERT_EQ(run.code, 0) << run.err;
  const json rooms = Consume("csv", report);
  ASSERT_GE(rooms.size(), 2u) << rooms.dump();
  int named = 0;
  for (const json& row : rooms) {
    ASSERT_EQ(row.size(), rooms[0].size()) << row.dump();
    for (const std::string cell : row) EXPECT_TRUE(cell.empty() || std::string("=+@\t\r").find(cell[0]) == std::string::npos) << cell;
    if (std::string(row.back()).rfind("'" + kFormula + kDxfGroups, 0) == 0) ++named;
  }
  EXPECT_EQ(named, 1) << rooms.dump();
}

TEST_F(HostileLayout, TerminalOutputShowsControlCharactersEscaped) {
  fs::create_directories(dir.path() / "data");
  const Hostile escapes{"a\x1b]0;pwned\x07" "b\x1b[2J\xc2\x9b" "c", "x\nfake line", "窗\x1b[1A"};
  WriteLayout(dir.path() / "data", "escapes.yxml", escapes);
  const Outcome list = Halvorn("list --data " + Q(dir.path() / "data"), dir.path());
  ASSERT_EQ(list.code, 0) << list.err;
  EXPECT_FALSE(HasTerminalControl(list.out)) << list.out;
  EXPECT_NE(list.out.find("\xef\xbf\xbd]0;pwned"), std::string::npos) << list.out;  // ESC: U+FFFD at reading
  EXPECT_NE(list.out.find("\\x9b"), std::string::npos) << list.out;                 // C1 CSI shown
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 2) << list.out;  // heading, one layout

  const Outcome sun = Halvorn("sun --layout " + Q(dir.path() / "data" / "escapes.yxml"), dir.path());
  ASSERT_EQ(sun.code, 0) << sun.err;
  EXPECT_FALSE(HasTerminalControl(sun.out)) << sun.out;
  EXPECT_NE(sun.out.find("\\x9b"), std::string::npos) << sun.out;

  // The demo tells what the user saw, the start screen's list of layouts included.
  for (const char* verbose : {"", " --verbose"}) {
    const Outcome demo = Halvorn("demo --data " + Q(dir.path() / "data") + " --album " + Q(dir.path() / "album") + verbose,
                                 dir.path());
    ASSERT_EQ(demo.code, 0) << demo.err;
    EXPECT_FALSE(HasTerminalControl(demo.out)) << demo.out;
    EXPECT_NE(demo.out.find("\\x9b"), std::string::npos) << demo.out;
  }
}

TEST_F(HostileLayout, DxfGetsNoGroupFromTheName) {
  const fs::path out = dir.path() / "p.dxf";
  const Outcome run = Halvorn("plan " + Q(layout) + " -o " + Q(out), dir.path());
  ASSERT_EQ(run.code, 0) << run.err;
  int status = 0;
  const std::string text = test_support::ShellCommand(std::string(kPython) + " " + kReadDxf + " " + Q(out), status);
  ASSERT_EQ(status, 0) << text;
  const json dxf = json::parse(text);
  EXPECT_TRUE(dxf["errors"].empty()) << dxf["errors"].dump();
  bool named = false;
  for (const json& e : dxf["entities"]) {
    EXPECT_NE(e["layer"], "EVIL") << e.dump();
    if (e["type"] == "TEXT" && std::string(e["text"]).rfind(kFormula + "   0 LINE   8 EVIL", 0) == 0) named = true;
  }
  EXPECT_TRUE(named) << "the room's name, on one line";
}

TEST_F(HostileLayout, SvgAndPdfCarryEveryName) {
  for (const char* file : {"p.svg", "p.pdf"}) {
    const fs::path out = dir.path() / file;
    const Outcome run = Halvorn("plan " + Q(layout) + " -o " + Q(out), dir.path());
    ASSERT_EQ(run.code, 0) << file << ": " << run.err;
  }
  const json svg = Consume("xml", dir.path() / "p.svg");
  ASSERT_TRUE(svg.is_object());
  EXPECT_EQ(std::string(svg["title"]).rfind(kFormula, 0), 0u) << svg.dump();

  const fs::path report = dir.path() / "r.pdf";
  const Outcome run = Halvorn("report " + Q(layout) + " -o " + Q(report), dir.path());
  ASSERT_EQ(run.code, 0) << run.err;
  int status = 0;
  for (const fs::path& pdf : {dir.path() / "p.pdf", report}) {
    const std::string info = test_support::ShellCommand("pdfinfo " + Q(pdf) + " 2>&1", status);
    EXPECT_EQ(status, 0) << info;
    const size_t title = info.find("Title:");
    EXPECT_EQ(info.find(kFormula), info.find_first_not_of(' ', title + 6)) << info;
  }
}

TEST_F(HostileLayout, AHugeNameIsShownCutInEveryOutput) {
  const std::string huge(2'000'000, 'N');
  const fs::path big = WriteLayout(dir.path(), "big.yxml", {huge, huge, ""});
  const size_t sizeBefore = fs::file_size(big);
  for (const char* file : {"r.md", "r.json", "r.pdf", "p.svg"}) {
    const fs::path out = dir.path() / file;
    const Outcome run = Halvorn(std::string(file[0] == 'r' ? "report " : "plan ") + Q(big) + " -o " + Q(out), dir.path());
    ASSERT_EQ(run.code, 0) << file << ": " << run.err;
    EXPECT_LT(fs::file_size(out), 400'000u) << file;
  }
  // The texts that carry it as it is: cut, with an ellipsis.
  for (const char* file : {"r.md", "r.json"})
    EXPECT_NE(Slurp(dir.path() / file).find(std::string(199, 'N') + "…"), std::string::npos) << file;
  EXPECT_EQ(fs::file_size(big), sizeBefore) << "the layout keeps its name whole";
}

// A place that is not one on Earth: every command that needs the sun says
// so in one line and ends, rather than loop for ever or print a verdict.
TEST(NotAPlace, IsRefusedInOneLineByEveryCommandThatNeedsTheSun) {
  TempFolder dir;
  const struct {
    const char* longitude;
    const char* latitude;
  } places[] = {{"1e30", "30"}, {"Infinity", "30"}, {"-Infinity", "30"}, {"NaN", "30"},
                {"114", "91"},  {"114", "-90.5"},   {"180.5", "30"},     {"114", "NaN"}};
  for (const auto& place : places) {
    SCOPED_TRACE(std::string(place.longitude) + ", " + place.latitude);
    const fs::path layout = WriteLayout(dir.path(), "nowhere.yxml", {"n", "a", "", place.longitude, place.latitude});
    const fs::path out = dir.path() / "out";
    for (const std::string args :
         {"report " + Q(layout) + " -o " + Q(out) + ".json", "sun --layout " + Q(layout),
          "model " + Q(layout) + " -o " + Q(out) + ".gltf --sun 12:00", "view " + Q(layout) + " -o " + Q(out) + ".png"}) {
      SCOPED_TRACE(args);
      const Outcome run = Halvorn(args, dir.path());
      EXPECT_EQ(run.code, 1) << run.out << run.err;
      EXPECT_NE(run.err.find("is not a place on Earth"), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
      EXPECT_EQ(run.out.find("pass"), std::string::npos) << run.out;
    }
    // What needs no place still works: the model without a sun, the plans.
    for (const std::string args : {"model " + Q(layout) + " -o " + Q(out) + ".glb", "plan " + Q(layout) + " -o " +
                                                                                        Q(out) + ".dxf"}) {
      SCOPED_TRACE(args);
      const Outcome run = Halvorn(args, dir.path());
      EXPECT_EQ(run.code, 0) << run.err;
    }
  }
}

// A FIFO, a device or a loop of links named as the layout is not "missing".
TEST(LayoutFileArgument, ThatIsNoRegularFileIsSaidToBeNone) {
  TempFolder dir;
  const fs::path fifo = dir.path() / "fifo.yxml", loop = dir.path() / "loop.yxml";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(loop, loop);
  for (const fs::path& p : {fifo, fs::path("/dev/zero"), loop}) {
    const Outcome run = Halvorn("report " + Q(p) + " -o " + Q(dir.path() / "r.json"), dir.path());
    EXPECT_EQ(run.code, 1) << p;
    EXPECT_EQ(run.err, "halvorn report: " + p.string() + ": not a regular file\n") << p;
  }
  const Outcome missing = Halvorn("report " + Q(dir.path() / "absent.yxml") + " -o x.json", dir.path());
  EXPECT_EQ(missing.err, "halvorn report: " + (dir.path() / "absent.yxml").string() + ": no such layout file\n");
}

// Without the plan's font, a plan or a PDF report would show boxes.
TEST(MissingFont, FailsThePlanAndThePdfReportInOneLine) {
  TempFolder dir;
  const fs::path config = dir.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  const std::string env = "FONTCONFIG_FILE=" + Q(config);
  for (const std::string args : {"plan " + kEveryTool + " -o " + Q(dir.path() / "p.png"),
                                 "plan " + kEveryTool + " -o " + Q(dir.path() / "p.pdf"),
                                 "report " + kEveryTool + " -o " + Q(dir.path() / "r.pdf")}) {
    SCOPED_TRACE(args);
    const Outcome run = Halvorn(args, dir.path(), env);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("the font Noto Sans CJK SC cannot be opened"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "p.png"));
  // What draws no text of ours is not held up: the DXF and the JSON report.
  EXPECT_EQ(Halvorn("plan " + kEveryTool + " -o " + Q(dir.path() / "p.dxf"), dir.path(), env).code, 0);
  EXPECT_EQ(Halvorn("report " + kEveryTool + " -o " + Q(dir.path() / "r.json"), dir.path(), env).code, 0);
}

// Outputs and the scratch space around them.
TEST(OutputFiles, TheDxfNeedsNoTemporaryFolderAndStaleTemporariesGo) {
  TempFolder dir;
  // A temporary of a writer that was killed, and one of a writer still running.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const fs::path stale = dir.Write(".halvorn-" + std::to_string(child) + "-0.tmp", "half");
  const fs::path live = dir.Write(".halvorn-" + std::to_string(::getpid()) + "-0.tmp", "busy");

  const Outcome run = Halvorn("plan " + kEveryTool + " -o " + Q(dir.path() / "p.dxf"), dir.path(), "TMPDIR=/nonexistent");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(fs::exists(dir.path() / "p.dxf"));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
}
