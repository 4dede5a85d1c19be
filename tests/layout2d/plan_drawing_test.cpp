// PlanDrawing directly: the symbols by tool name, the door's swing side, and
// the PNG, SVG and PDF outputs.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlanFixture.h"
#include "layout2d/PlanDrawing.h"
#include "layout2d/PlanStyle.h"

namespace fs = std::filesystem;
using layout2d::PlanDrawing;
using layout2d::PlanFormat;
using layout2d::Vec2;
using plan_fixture::DarkestAround;
using plan_fixture::Decode;
using plan_fixture::PixelAt;

namespace {

void Feed(PlanDrawing& d, const plan_fixture::Run& run) {
  for (const auto& p : run.Points()) d.AddPoint(p.name, static_cast<float>(p.x), static_cast<float>(p.y), p.groupID);
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path Scratch(const std::string& name) {
  const fs::path dir = fs::path(testing::TempDir()) / ("layout2d-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

bool IsWallInk(const plan_fixture::Rgb8& p) { return p.r < 90 && p.g < 90 && p.b < 90; }

}  // namespace

TEST(PlanDrawing, EachToolDrawsItsOwnSymbol) {
  struct Case {
    const char* tool;
    bool band;          // a solid wall band across the segment's thickness
    bool inkInMiddle;   // anything drawn on the middle of the segment (double doors: where the arcs meet)
  };
  const std::vector<Case> cases{
      {"墙", true, true},         {"承重墙", true, true},     {"柜子", false, false},  // not in the catalog: nothing
      {"玻璃隔断墙", false, true}, {"门洞", false, false},     {"单开门", false, false},
      {"玻璃单开门", false, false}, {"双开门", false, true},    {"玻璃双开门", false, true},
      {"推拉门", false, true},     {"玻璃推拉门", false, true}, {"卷帘门", false, true},
      {"窗", false, true},         {"落地窗", false, true},     {"栏杆", false, true},
      {"地板", false, true},
  };
  const int size = 600;
  for (const Case& c : cases) {
    PlanDrawing d;
    d.Init(size, size, 0.0f);
    d.AddPoint(c.tool, 2.0f, 0.0f, 0);
    d.AddPoint(c.tool, 0.0f, 0.0f, 0);
    const auto image = Decode(d.RenderPng());
    ASSERT_NE(image, nullptr) << c.tool;
    const double t = layout2d::PlanStyle::kWallThickness * d.Fit().scale();

    // Across the band, a third of the way from the centre line to each face.
    bool allWall = true;
    for (double s : {0.5, 1.0, 1.5})
      for (double across : {-0.35 * t, 0.35 * t}) {
        const Vec2 p = d.Fit().ToPage({s, 0.0}) + Vec2{0.0, across};
        allWall = allWall && IsWallInk(PixelAt(*image, p.x, p.y));
      }
    EXPECT_EQ(allWall, c.band) << c.tool;

    // The darkest pixel within the band (and just past its faces, where door
    // leaves hinge) over the middle fifth.
    int darkest = 0;
    const Vec2 from = d.Fit().ToPage({0.8, 0.0});
    const Vec2 to = d.Fit().ToPage({1.2, 0.0});
    for (double x = from.x; x <= to.x; x += 1)
      for (double y = from.y - 0.6 * t; y <= from.y + 0.6 * t; y += 1) darkest = std::max(darkest, PixelAt(*image, x, y).Darkness());
    EXPECT_EQ(darkest > 150, c.inkInMiddle) << c.tool << " darkest " << darkest;
  }
}

TEST(PlanDrawing, WallsLieOutsideAClosedRunsMeasuredLineAndAroundAnOpenOne) {
  // The measured line is the wall's inner face: just inside it is floor,
  // just outside it is wall, so the room drawn is the room measured. An
  // open run has no inside: its walls are centred on the line.
  PlanDrawing d;
  d.Init(800, 800, 0.0f);
  Feed(d, plan_fixture::RoomWithDoorWindowRailing());
  Feed(d, {1, 0.0f, -1.5f, {{"墙", 4.0f, -1.5f}}});
  const auto image = Decode(d.RenderPng());
  ASSERT_NE(image, nullptr);
  auto at = [&](Vec2 plan) {
    const Vec2 p = d.Fit().ToPage(plan);
    return PixelAt(*image, p.x, p.y);
  };
  struct Case {
    Vec2 onLine;  // a point of a wall segment's measured line
    Vec2 out;     // unit normal away from the room
  };
  const std::vector<Case> walls{{{3.0, 0.0}, {0, -1}}, {{4.0, 0.4}, {1, 0}}, {{3.2, 3.0}, {0, 1}}, {{0.0, 1.5}, {-1, 0}}};
  for (const Case& c : walls) {
    const auto inside = at(c.onLine - c.out * 0.04);
    EXPECT_FALSE(IsWallInk(inside)) << c.onLine.x << ", " << c.onLine.y;
    EXPECT_GT(inside.r, 230) << "floor tint just inside " << c.onLine.x << ", " << c.onLine.y;
    for (double depth : {0.04, 0.1, 0.16}) EXPECT_TRUE(IsWallInk(at(c.onLine + c.out * depth))) << depth;
    EXPECT_FALSE(IsWallInk(at(c.onLine + c.out * 0.24)));
  }
  // Closed corners are filled out to the outer corner.
  EXPECT_TRUE(IsWallInk(at({-0.15, -0.15})));
  EXPECT_TRUE(IsWallInk(at({4.15, 3.15})));
  // The open run: 0.1 m to each side.
  for (double across : {-0.07, 0.07}) EXPECT_TRUE(IsWallInk(at({2.0, -1.5 + across}))) << across;
  for (double across : {-0.14, 0.14}) EXPECT_FALSE(IsWallInk(at({2.0, -1.5 + across}))) << across;
}

TEST(PlanDrawing, DoorsSwingIntoTheRoom) {
  // In the fixture room the door runs from (1.9, 0) to (1.0, 0): hinged at
  // 1.9, opening upwards into the room whichever way the room was measured.
  for (bool reversed : {false, true}) {
    PlanDrawing d;
    d.Init(600, 600, 0.0f);
    plan_fixture::Run room = plan_fixture::RoomWithDoorWindowRailing();
    if (reversed) {
      // Mirrored top to bottom (y -> 3 - y), the room runs clockwise and the
      // door sits in the top wall, still hinged at x = 1.9, opening downwards.
      for (auto& e : room.ends) e.y = 3.0f - e.y;
      room.startY = 3.0f - room.startY;
    }
    Feed(d, room);
    const auto image = Decode(d.RenderPng());
    ASSERT_NE(image, nullptr);
    const double wallY = reversed ? 3.0 : 0.0;
    const double inward = reversed ? -1.0 : 1.0;
    auto inkAt = [&](double x, double y) {
      const Vec2 p = d.Fit().ToPage({x, y});
      return DarkestAround(*image, p.x, p.y, 3).Darkness();
    };
    EXPECT_GT(inkAt(1.9, wallY + inward * 0.45), 150) << "leaf inside, reversed " << reversed;
    EXPECT_GT(inkAt(1.9 - 0.9 * 0.7071, wallY + inward * 0.9 * 0.7071), 60) << "arc inside, reversed " << reversed;
    EXPECT_LT(inkAt(1.9, wallY - inward * 0.6), 20) << "nothing outside, reversed " << reversed;
    EXPECT_LT(inkAt(1.9 - 0.9 * 0.7071, wallY - inward * 0.9 * 0.7071), 20) << "reversed " << reversed;
  }
}

TEST(PlanDrawing, PngKeepsThePixelSizeSvgAndPdfGoOnPaperWithTheLayoutsName) {
  PlanDrawing d;
  d.Init(1080, 1920, -30.0f);
  d.Set("阳光花园 <1201> & 1202", "湖北省武汉市", "2024-01-02 03:04:05");
  Feed(d, plan_fixture::RoomWithDoorWindowRailing());
  Feed(d, plan_fixture::LShapedRoom(1, 6.0f, 0.0f));

  const std::vector<std::uint8_t> png = d.Render(PlanFormat::Png);
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(std::string(png.begin(), png.begin() + 8), "\x89PNG\r\n\x1a\n");
  // IHDR: big-endian width and height.
  auto be32 = [&](size_t at) { return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]; };
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(be32(16), 1080);
  EXPECT_EQ(be32(20), 1920);

  // 10.4 x 4.4 m with the walls: A4 landscape (297 x 210 mm) at 1:50.
  const layout2d::PlanPage paper = d.Paper();
  EXPECT_EQ(paper.paper, "A4 landscape");
  EXPECT_EQ(paper.scale, 50);
  EXPECT_NEAR(d.FitOn(paper).scale() * 4.0 / 72.0 * 25.4, 80.0, 1e-9) << "a 4 m wall is 80 mm long";

  const std::vector<std::uint8_t> svgBytes = d.Render(PlanFormat::Svg);
  const std::string svg(svgBytes.begin(), svgBytes.end());
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("width=\"841.889764pt\" height=\"595.275591pt\""), std::string::npos) << svg.substr(0, 300);
  EXPECT_NE(svg.find("<title>阳光花园 &lt;1201&gt; &amp; 1202</title>"), std::string::npos);

  const std::vector<std::uint8_t> pdfBytes = d.Render(PlanFormat::Pdf);
  const std::string pdf(pdfBytes.begin(), pdfBytes.end());
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 841.889764 595.275591 ]"), std::string::npos);
  // The document title in UTF-16: "阳光" begins it.
  EXPECT_NE(pdf.find("/Title <FEFF96335149"), std::string::npos);
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
}

TEST(PlanDrawing, WriteFileStoresEachFormatAndReplacesAnOldFile) {
  const fs::path dir = Scratch("write");
  PlanDrawing d;
  d.Init(300, 400, 0.0f);
  Feed(d, plan_fixture::LShapedRoom());
  const std::vector<std::pair<std::string, std::string>> cases{
      {"plan.png", "\x89PNG"}, {"plan.SVG", "<?xml"}, {"plan.pdf", "%PDF-"}};
  for (const auto& [name, signature] : cases) {
    const fs::path path = dir / name;
    std::ofstream(path) << "old content";
    const auto format = PlanDrawing::FormatOf(path);
    ASSERT_TRUE(format.has_value()) << name;
    ASSERT_TRUE(d.WriteFile(path, *format)) << name;
    EXPECT_EQ(ReadText(path).rfind(signature, 0), 0u) << name;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 3) << "no temporary files left";

  EXPECT_FALSE(PlanDrawing::FormatOf("plan.jpg").has_value());
  EXPECT_FALSE(PlanDrawing::FormatOf("plan").has_value());
  EXPECT_FALSE(d.WriteFile(dir / "missing" / "plan.png", PlanFormat::Png));
  EXPECT_FALSE(fs::exists(dir / "missing"));
  fs::remove_all(dir);
}
