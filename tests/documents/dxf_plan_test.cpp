// The DXF plan: its text escapes, and the file read back by an independent
// reader (ezdxf under Debian's own Python), which must audit it clean and
// find every entity where the layout puts it.

#include <array>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "LayoutReport.h"
#include "PlanCommand.h"
#include "documents/DxfPlan.h"
#include "documents/PlanEntities.h"
#include "quantities/LayoutBuilder.h"
#include "quantities/TextFormat.h"
#include "layout2d/LabelSpace.h"
#include "support/ShellCommand.h"

namespace {

using test_support::ShellCommand;

using documents::DxfPlan;
using documents::PlanEntities;
using nlohmann::json;

const std::string kEveryTool = std::string(HALVORN_SOURCE_DIR) + "/assets/layouts/every-tool.yxml";
const std::string kFlat = std::string(HALVORN_SOURCE_DIR) + "/assets/layouts/twelve-room-flat.yxml";
const std::string kReader = std::string(HALVORN_SOURCE_DIR) + "/tests/documents/read_dxf.py";
constexpr const char* kPython = "/usr/bin/python3";

// Why the reader cannot run, or empty when it can.
std::string ReaderMissing() {
  int status = 0;
  ShellCommand(std::string(kPython) + " -c 'import ezdxf' 2>&1", status);
  if (status == 0) return "";
  return std::string(kPython) + " cannot import ezdxf: run scripts/install-deps.sh (Debian python3-ezdxf)";
}

json ReadBack(const std::string& path) {
  int status = 0;
  const std::string text = ShellCommand(std::string(kPython) + " " + kReader + " '" + path + "'", status);
  EXPECT_EQ(status, 0) << text;
  return json::parse(text);
}

std::vector<json> On(const json& dxf, const std::string& layer, const std::string& type) {
  std::vector<json> out;
  for (const json& e : dxf["entities"])
    if (e["layer"] == layer && e["type"] == type) out.push_back(e);
  return out;
}

bool Near(const json& xy, double x, double y, double tolerance = 1e-6) {
  return std::abs(xy[0].get<double>() - x) < tolerance && std::abs(xy[1].get<double>() - y) < tolerance;
}

}  // namespace

TEST(DxfPlan, EscapesEverythingOutsideAscii) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"3.20", "3.20"},
      {"客厅", "\\U+5BA2\\U+5385"},
      {"48.00 m²", "48.00 m\\U+00B2"},
      {"北", "\\U+5317"},
      {"a\xff" "b", "a?b"},            // a stray byte
      {"\xe5\xae", "??"},               // cut short
      {"\xf0\x9f\x8f\xa0", "?"},        // beyond U+FFFF
      {"a\n  0\nLINE", "a   0 LINE"},  // no line break ends the group value
      {"\r\t\x1b\x7f", "    "},
  };
  for (const auto& c : cases) EXPECT_EQ(DxfPlan::Escape(c.in), c.out) << c.in;
}

// Chinese goes into the drawing's code page (GBK); what GBK lacks is escaped.
TEST(DxfPlan, EncodesChineseInTheDrawingsCodePage) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"3.20", "3.20"},
      {"客厅", "\xBF\xCD\xCC\xFC"},
      {"48.00 m²", "48.00 m\\U+00B2"},
      {"北", "\xB1\xB1"},
      {"a\xff" "b", "a?b"},
      {"\xf0\x9f\x8f\xa0", "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(DxfPlan::Encode(c.in), c.out) << c.in;
}

// The 8 x 6 sample room drawn by `halvorn plan -o .dxf` and read by ezdxf.
TEST(DxfPlan, TheIndependentReaderFindsTheSampleRoomWhereTheLayoutPutsIt) {
  const std::string missing = ReaderMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  const std::string path = testing::TempDir() + "/every-tool.dxf";
  std::ostringstream out, err;
  ASSERT_EQ(cli::RunPlan({kEveryTool, path, "1080x1920"}, out, err), 0) << err.str();
  const json dxf = ReadBack(path);

  EXPECT_EQ(dxf["errors"].size(), 0u) << dxf["errors"].dump();
  EXPECT_EQ(dxf["fixes"].size(), 0u) << dxf["fixes"].dump();
  EXPECT_EQ(dxf["encoding"], "gbk");
  EXPECT_EQ(dxf["font"], DxfPlan::kFontFile);
  EXPECT_EQ(dxf["dimdec"], 2);
  // The drawing's dimension defaults say what its style says: a reader that
  // sizes dimensions by them (LibreCAD) writes texts 0.12 m high, not 2.5 mm.
  for (const auto& [name, pair] : dxf["dimsizes"].items()) {
    EXPECT_FALSE(pair[0].is_null()) << name;
    EXPECT_EQ(pair[0], pair[1]) << name;
  }
  EXPECT_EQ(dxf["dimlfac"], 1.0);
  EXPECT_EQ(dxf["dxfversion"], "AC1015");
  EXPECT_EQ(dxf["insunits"], 6);
  for (const std::string& layer : PlanEntities::Layers())
    EXPECT_NE(std::find(dxf["layers"].begin(), dxf["layers"].end(), layer), dxf["layers"].end()) << layer;

  // Walls: 0.2 m wide polylines along their centre lines, which stand half
  // a thickness outside the measured room (its inner face), so the room
  // measured 8 x 6 is 8 x 6 inside. Where one meets an opening at a corner
  // it runs on to the outer corner (-0.2 or 8.2, 6.2).
  const auto walls = On(dxf, "WALLS", "LWPOLYLINE");
  ASSERT_FALSE(walls.empty());
  for (const json& w : walls) {
    EXPECT_NEAR(w["width"].get<double>(), 0.2, 1e-6);
    for (const json& p : w["points"]) {
      const double x = p[0], y = p[1];
      const bool onBand = (std::abs(x + 0.1) < 1e-6 || std::abs(x - 8.1) < 1e-6) ? y > -0.2 - 1e-6 && y < 6.2 + 1e-6
                          : (std::abs(y + 0.1) < 1e-6 || std::abs(y - 6.1) < 1e-6) ? x > -0.2 - 1e-6 && x < 8.2 + 1e-6
                                                                                    : false;
      EXPECT_TRUE(onBand) << p.dump();
    }
  }
  EXPECT_FALSE(On(dxf, "GLASS_WALLS", "LWPOLYLINE").empty());
  EXPECT_FALSE(On(dxf, "RAILINGS", "LWPOLYLINE").empty());

  // The single door measured from (2.5, 0) to (3.4, 0): a 0.9 m leaf hinged
  // at its measured end on the wall's inner face, as the PNG plan hinges it,
  // standing into the room, and its quarter arc from the open to the closed leaf.
  bool leaf = false, arc = false;
  for (const json& l : On(dxf, "DOORS", "LINE")) leaf |= Near(l["a"], 3.4, 0) && Near(l["b"], 3.4, 0.9, 1e-5);
  for (const json& a : On(dxf, "DOORS", "ARC"))
    arc |= Near(a["centre"], 3.4, 0) && std::abs(a["radius"].get<double>() - 0.9) < 1e-5 &&
           std::abs(a["start"].get<double>() - 90) < 1e-6 && std::abs(a["end"].get<double>() - 180) < 1e-6;
  EXPECT_TRUE(leaf);
  EXPECT_TRUE(arc);
  EXPECT_FALSE(On(dxf, "WINDOWS", "LINE").empty());

  // Texts come back as Chinese, where they belong.
  bool name = false, area = false, dimension = false, north = false;
  for (const json& t : On(dxf, "ROOMS", "TEXT")) {
    name |= t["read"] == "样板间" && Near(t["at"], 4, 3, 0.5);  // Chinese as ezdxf reads it, no escape
    area |= t["text"] == "48.00 m²" && Near(t["at"], 4, 3, 0.5);
  }
  // The single door's aligned dimension, 0.25 m outside the wall line.
  for (const json& d : On(dxf, "DIMENSIONS", "DIMENSION"))
    dimension |= Near(d["a"], 2.5, 0) && Near(d["b"], 3.4, 0) && std::abs(d["measurement"].get<double>() - 0.9) < 1e-5 &&
                 d["drawn"] == json::array({"0.90"});
  for (const json& t : On(dxf, "NORTH", "TEXT")) north |= t["read"] == "北" && t["at"][1].get<double>() > 6.0;
  EXPECT_TRUE(name);
  EXPECT_TRUE(area);
  EXPECT_TRUE(dimension);
  EXPECT_TRUE(north);
}

// How runs become polylines: a closed run of walls is one closed polyline;
// a stretch of walls across the run's end stays one polyline; the north
// arrow turns with the layout's north angle.
TEST(PlanEntities, RunsBecomeWholePolylinesAndNorthTurns) {
  using quantities_test::LayoutBuilder;
  LayoutBuilder l;
  l.Run({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, true);  // L-shaped, walls only
  l.Run({{10, 0}, {14, 0}, {14, 3}, {10, 3}}, true, {"墙", "窗", "墙", "墙"});
  Header header;
  header.angle = 90.0f;  // north along world +x
  const quantities::Report report = quantities::Report::Build(header, l.lines(), {});
  const PlanEntities plan = PlanEntities::Of(report);

  std::vector<const documents::CadPolyline*> walls;
  for (const auto& p : plan.polylines)
    if (p.layer == PlanEntities::kWalls) walls.push_back(&p);
  ASSERT_EQ(walls.size(), 2u);
  EXPECT_TRUE(walls[0]->closed);
  EXPECT_EQ(walls[0]->points.size(), 6u);
  EXPECT_FALSE(walls[1]->closed);
  // From the window round to it, along the centre line 0.1 m outside the
  // measured room, running on at both ends to the window's outer face so
  // the corners are filled: (14.2, 3.1) (9.9, 3.1) (9.9, -0.1) (14.2, -0.1).
  ASSERT_EQ(walls[1]->points.size(), 4u);
  EXPECT_NEAR(walls[1]->points.front().x, 14.2, 1e-9);
  EXPECT_NEAR(walls[1]->points.front().y, 3.1, 1e-9);
  EXPECT_NEAR(walls[1]->points[1].x, 9.9, 1e-9);
  EXPECT_NEAR(walls[1]->points[2].y, -0.1, 1e-9);
  EXPECT_NEAR(walls[1]->points.back().x, 14.2, 1e-9);
  EXPECT_NEAR(walls[1]->points.back().y, -0.1, 1e-9);

  // The arrow's shaft: its tip lies east (+x) of its tail for north angle 90.
  const documents::CadLine* shaft = nullptr;
  for (const auto& line : plan.lines)
    if (line.layer == PlanEntities::kNorth) {
      shaft = &line;
      break;
    }
  ASSERT_NE(shaft, nullptr);
  EXPECT_NEAR(shaft->b.x - shaft->a.x, PlanEntities::kNorthLength, 1e-9);
  EXPECT_NEAR(shaft->b.y - shaft->a.y, 0.0, 1e-9);
}

namespace {

std::string WriteDxf(const quantities::Report& report, const std::string& name) {
  std::string error;
  const std::optional<std::string> text = DxfPlan::Write(PlanEntities::Of(report), error);
  EXPECT_TRUE(text) << error;
  const std::string path = testing::TempDir() + "/" + name;
  std::ofstream(path, std::ios::binary) << text.value_or("");
  return path;
}

}  // namespace

// Layouts of every kind, the sample layouts among them: each drawing audits with no fix at all, every
// segment has an aligned dimension (arrows not flipped) that measures its length to the
// millimetre between its ends, and every room's name reads back, as ezdxf
// decodes the drawing, exactly as the report names it.
TEST(DxfPlan, EveryLayoutAuditsCleanMeasuresEverySegmentAndReadsBackItsNames) {
  const std::string missing = ReaderMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  using quantities_test::LayoutBuilder;
  struct Case {
    const char* name;
    LayoutBuilder layout;
    float north;
  };
  std::vector<Case> cases;
  {
    LayoutBuilder two;
    two.Run({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true, {"墙", "窗", "墙", "单开门"});
    two.Run({{4.2f, 0}, {8.2f, 0}, {8.2f, 3}, {4.2f, 3}}, true, {"落地窗", "墙", "墙", "墙"});
    cases.push_back({"两居", std::move(two), 0.0f});
    LayoutBuilder l;
    l.Run({{0, 0}, {6, 0}, {6, 2.5f}, {3.3f, 2.5f}, {3.3f, 5.1f}, {0, 5.1f}}, true, {"墙", "窗", "墙", "推拉门", "墙"});
    l.Run({{-1, -1}, {7, -1}}, false, {"栏杆"});
    cases.push_back({"主卧（朝南）", std::move(l), 37.5f});
    LayoutBuilder slanted;
    slanted.Run({{0, 0}, {3.7f, 1.1f}, {2.9f, 4.3f}, {-0.6f, 3.2f}}, true, {"墙", "双开门", "玻璃隔断墙", "墙"});
    cases.push_back({"", std::move(slanted), -120.0f});
  }
  std::vector<std::pair<std::string, quantities::Report>> reports;
  for (const Case& c : cases) {
    Header header;
    header.name = c.name;
    header.angle = c.north;
    reports.emplace_back(c.name, quantities::Report::Build(header, c.layout.lines(), {}));
  }
  // And every sample layout, as the report command reads it.
  for (const auto& file : std::filesystem::directory_iterator(std::string(HALVORN_SOURCE_DIR) + "/assets/layouts")) {
    std::ostringstream err;
    std::optional<quantities::Report> report =
        cli::BuildLayoutReport("plan", file.path().string(), quantities::ReportOptions{}, err);
    ASSERT_TRUE(report) << file.path() << err.str();
    reports.emplace_back(file.path().filename().string(), std::move(*report));
  }
  ASSERT_GE(reports.size(), cases.size() + 2);
  for (size_t k = 0; k < reports.size(); ++k) {
    const std::string& name = reports[k].first;
    const quantities::Report& report = reports[k].second;
    const json dxf = ReadBack(WriteDxf(report, "layout-" + std::to_string(k) + ".dxf"));
    EXPECT_EQ(dxf["errors"].size(), 0u) << name << dxf["errors"].dump();
    EXPECT_EQ(dxf["fixes"].size(), 0u) << name << dxf["fixes"].dump();

    const std::vector<json> dimensions = On(dxf, "DIMENSIONS", "DIMENSION");
    size_t segments = 0;
    for (const quantities::RoomQuantities& r : report.rooms)
      for (const quantities::RunSegment& s : r.segments) {
        ++segments;
        bool found = false;
        for (const json& d : dimensions) {
          const bool ends = (Near(d["a"], s.a.x, s.a.z, 1e-4) && Near(d["b"], s.b.x, s.b.z, 1e-4)) ||
                            (Near(d["a"], s.b.x, s.b.z, 1e-4) && Near(d["b"], s.a.x, s.a.z, 1e-4));
          if (!ends) continue;
          found = d["dimtype"] == 1 && std::abs(d["measurement"].get<double>() - s.length) < 1e-3 &&
                  d["drawn"] == json::array({quantities::TextFormat::Fixed(s.length, 2)}) &&
                  d["flips"] == json::array({0, 0});  // arrows as drawn, not flipped
        }
        EXPECT_TRUE(found) << name << ": the segment of " << s.length << " m from (" << s.a.x << ", " << s.a.z << ")";
      }
    EXPECT_EQ(dimensions.size(), segments) << name;

    for (const quantities::RoomQuantities& r : report.rooms) {
      if (!r.closed) continue;
      bool named = false;
      for (const json& t : On(dxf, "ROOMS", "TEXT")) named |= t["read"] == report.RunName(r.number);
      EXPECT_TRUE(named) << name << ": " << report.RunName(r.number);
    }
  }
}

// LibreCAD, a second CAD reader, opens each sample's drawing and prints it (headless).
TEST(DxfPlan, LibreCadOpensTheDrawing) {
  int status = 0;
  ShellCommand("command -v librecad >/dev/null 2>&1", status);
  if (status != 0) GTEST_SKIP() << "librecad is missing: run scripts/install-deps.sh (Debian librecad)";
  const std::string dir = testing::TempDir() + "/librecad";
  std::filesystem::create_directories(dir);
  for (const auto& file : std::filesystem::directory_iterator(std::string(HALVORN_SOURCE_DIR) + "/assets/layouts")) {
    const std::string layout = file.path().string();
    const std::string name = file.path().stem().string();
    const std::string path = dir + "/" + name + ".dxf";
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunPlan({layout, path, "1080x1920"}, out, err), 0) << err.str();
    std::filesystem::remove(dir + "/" + name + ".pdf");
    const std::string log = ShellCommand("cd '" + dir + "' && QT_QPA_PLATFORM=offscreen HOME='" + dir +
                                             "' timeout 60 librecad dxf2pdf -a -t '" + dir + "' '" + path + "' 2>&1",
                                         status);
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(log.find("DONE"), std::string::npos) << log;
    EXPECT_EQ(log.find("rror"), std::string::npos) << log;
    ASSERT_TRUE(std::filesystem::exists(dir + "/" + name + ".pdf")) << log;
    EXPECT_GT(std::filesystem::file_size(dir + "/" + name + ".pdf"), 10000u) << log;
  }
}

// A flat of twelve rooms a wall apart, with short wall pieces beside its
// doors: the drawing audits clean, every segment has its dimension, and no
// two texts (room names and areas, the dimensions' lengths as the drawing
// places them) overlap, sized with room for a wide CAD font.
TEST(DxfPlan, AFlatsTextsNeverOverlap) {
  const std::string missing = ReaderMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  const std::string path = testing::TempDir() + "/flat.dxf";
  std::ostringstream out, err;
  ASSERT_EQ(cli::RunPlan({kFlat, path, "1080x1920"}, out, err), 0) << err.str();
  const json dxf = ReadBack(path);
  EXPECT_EQ(dxf["errors"].size(), 0u) << dxf["errors"].dump();
  EXPECT_EQ(dxf["fixes"].size(), 0u) << dxf["fixes"].dump();
  EXPECT_EQ(On(dxf, "DIMENSIONS", "DIMENSION").size(), 98u);

  struct Placed {
    std::string text;
    std::array<layout2d::Vec2, 4> box;
  };
  std::vector<Placed> texts;
  auto add = [&](const json& t, const std::string& text) {
    const documents::PlanXY at{t["at"][0].get<double>(), t["at"][1].get<double>()};
    texts.push_back({text, PlanEntities::TextBox(text, at, t["height"].get<double>(), t["rotation"].get<double>())});
  };
  for (const json& e : dxf["entities"]) {
    if (e["type"] == "TEXT") add(e, e["text"].get<std::string>());
    if (e["type"] == "DIMENSION")
      for (const json& t : e["texts"]) add(t, t["text"].get<std::string>());
  }
  ASSERT_GT(texts.size(), 98u);
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(layout2d::LabelSpace::Overlap(texts[i].box, texts[j].box)) << texts[i].text << " over " << texts[j].text;
}

// A U-shaped room's name and area stand inside the room, at its visual
// centre, not in the courtyard its centroid falls in.
TEST(PlanEntities, RoomLabelsStandInsideAUShapedRoom) {
  using quantities_test::LayoutBuilder;
  LayoutBuilder u;
  // 9 x 6 m with a 5 x 4 m courtyard open to the north: arms 2 m wide, the base 2 m deep.
  u.Run({{0, 0}, {9, 0}, {9, 6}, {7, 6}, {7, 2}, {2, 2}, {2, 6}, {0, 6}}, true);
  Header header;
  header.name = "U形厅";
  const quantities::Report report = quantities::Report::Build(header, u.lines(), {});
  const PlanEntities plan = PlanEntities::Of(report);
  int inside = 0;
  for (const documents::CadText& t : plan.texts) {
    if (t.layer != PlanEntities::kRooms) continue;
    const bool inCourtyard = t.centre.x > 2 && t.centre.x < 7 && t.centre.y > 2;
    const bool inRoom = t.centre.x > 0 && t.centre.x < 9 && t.centre.y > 0 && t.centre.y < 6;
    EXPECT_TRUE(inRoom && !inCourtyard) << t.text << " at " << t.centre.x << ", " << t.centre.y;
    ++inside;
  }
  EXPECT_EQ(inside, 2);
}
