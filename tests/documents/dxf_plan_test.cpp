// The DXF plan: its text escapes, and the file read back by an independent
// reader (ezdxf under Debian's own Python), which must audit it clean and
// find every entity where the layout puts it.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "PlanCommand.h"
#include "documents/DxfPlan.h"
#include "documents/PlanEntities.h"
#include "quantities/LayoutBuilder.h"
#include "support/ShellCommand.h"

namespace {

using test_support::ShellCommand;

using documents::DxfPlan;
using documents::PlanEntities;
using nlohmann::json;

const std::string kEveryTool = std::string(HALVORN_SOURCE_DIR) + "/assets/layouts/every-tool.yxml";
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
  };
  for (const auto& c : cases) EXPECT_EQ(DxfPlan::Escape(c.in), c.out) << c.in;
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
  EXPECT_EQ(dxf["dxfversion"], "AC1015");
  EXPECT_EQ(dxf["insunits"], 6);
  for (const std::string& layer : PlanEntities::Layers())
    EXPECT_NE(std::find(dxf["layers"].begin(), dxf["layers"].end(), layer), dxf["layers"].end()) << layer;

  // Walls: 0.2 m wide polylines along their centre lines, which stand half
  // a thickness outside the measured room (its inner face), so the room
  // measured 8 x 6 is 8 x 6 inside.
  const auto walls = On(dxf, "WALLS", "LWPOLYLINE");
  ASSERT_FALSE(walls.empty());
  for (const json& w : walls) {
    EXPECT_NEAR(w["width"].get<double>(), 0.2, 1e-6);
    for (const json& p : w["points"]) {
      const double x = p[0], y = p[1];
      const bool onBand = (std::abs(x + 0.1) < 1e-6 || std::abs(x - 8.1) < 1e-6) ? y > -0.1 - 1e-6 && y < 6.1 + 1e-6
                          : (std::abs(y + 0.1) < 1e-6 || std::abs(y - 6.1) < 1e-6) ? x > -0.1 - 1e-6 && x < 8.1 + 1e-6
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
    name |= t["text"] == "样板间" && Near(t["at"], 4, 3, 0.5);
    area |= t["text"] == "48.00 m²" && Near(t["at"], 4, 3, 0.5);
  }
  for (const json& t : On(dxf, "DIMENSIONS", "TEXT"))
    dimension |= t["text"] == "0.90" && Near(t["at"], 2.95, -0.35, 1e-5) && std::abs(t["rotation"].get<double>()) < 1e-6;
  for (const json& t : On(dxf, "NORTH", "TEXT")) north |= t["text"] == "北" && t["at"][1].get<double>() > 6.0;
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
  // measured room: (14, 3.1) (9.9, 3.1) (9.9, -0.1) (14, -0.1).
  ASSERT_EQ(walls[1]->points.size(), 4u);
  EXPECT_NEAR(walls[1]->points.front().x, 14.0, 1e-9);
  EXPECT_NEAR(walls[1]->points.front().y, 3.1, 1e-9);
  EXPECT_NEAR(walls[1]->points[1].x, 9.9, 1e-9);
  EXPECT_NEAR(walls[1]->points[2].y, -0.1, 1e-9);
  EXPECT_NEAR(walls[1]->points.back().x, 14.0, 1e-9);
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
