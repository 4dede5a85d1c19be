// The same door hinges on the same side in the PNG, PDF and SVG plans and
// in the DXF: at the end where the user finished measuring it, on the
// wall's inner face, opening into the room; measured the other way round,
// it hinges at the other jamb in all of them. The PDF and SVG are looked at
// as a reader sees them: rasterized by Poppler and librsvg.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "documents/PlanEntities.h"
#include "engine/Texture2D.h"
#include "layout2d/PlanDrawing.h"
#include "layout2d/PlanStyle.h"
#include "model/LinesManager.h"
#include "quantities/LayoutBuilder.h"
#include "quantities/Report.h"
#include "support/ShellCommand.h"

namespace {

using quantities_test::Corner;
using quantities_test::LayoutBuilder;

struct Rgb {
  int r, g, b;
  int Distance(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

Rgb PixelAt(const engine::Texture2D& t, layout2d::Vec2 p) {
  const engine::Color c = t.GetPixel(static_cast<int>(p.x), t.height() - 1 - static_cast<int>(p.y));
  return {static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)};
}

// A plan as its reader shows it: the image, and where plan metres land on it.
struct Seen {
  std::shared_ptr<engine::Texture2D> image;
  layout2d::PageFit fit;
  double pixelsPerUnit = 1.0;
  layout2d::Vec2 At(layout2d::Vec2 plan) const {
    const layout2d::Vec2 q = fit.ToPage(plan);
    return {q.x * pixelsPerUnit, q.y * pixelsPerUnit};
  }
};

constexpr int kPaperPixels = 3000;  // the paper plans' raster width

// The paper plan in `format`, written and rasterized kPaperPixels wide by
// `command`, which reads %in and writes %out.png.
Seen Rasterized(const layout2d::PlanDrawing& d, layout2d::PlanFormat format, const std::string& name,
                const std::string& command) {
  const std::string in = testing::TempDir() + "/hinge." + name, out = testing::TempDir() + "/hinge-" + name;
  const std::vector<std::uint8_t> bytes = d.Render(format);
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::string c = command;
  c.replace(c.find("%in"), 3, "'" + in + "'");
  c.replace(c.find("%out"), 4, "'" + out + "'");
  int status = 0;
  test_support::ShellCommand(c + " 2>&1", status);
  EXPECT_EQ(status, 0) << c;
  std::ifstream png(out + ".png", std::ios::binary);
  const std::vector<std::uint8_t> raster{std::istreambuf_iterator<char>(png), {}};
  const layout2d::PlanPage paper = d.Paper();
  return {engine::Texture2D::Decode(raster), d.FitOn(paper), kPaperPixels / paper.width};
}

TEST(DoorHinge, TheSameSideInThePngPdfSvgAndDxfPlans) {
  int status = 0;
  test_support::ShellCommand("command -v pdftoppm && command -v rsvg-convert", status);
  if (status != 0) GTEST_SKIP() << "pdftoppm or rsvg-convert missing: run scripts/install-deps.sh (poppler-utils, librsvg2-bin)";
  // A 4 x 3 room with a 1 m single door in its south wall (z = 0, the room to +z).
  const struct {
    const char* name;
    std::vector<Corner> ring;
    std::vector<std::string> tools;
    double hingeX, strikeX;
  } cases[] = {
      {"door measured towards +x", {{0, 0}, {1.5f, 0}, {2.5f, 0}, {4, 0}, {4, 3}, {0, 3}}, {"墙", "单开门"}, 2.5, 1.5},
      {"door measured towards -x", {{0, 0}, {0, 3}, {4, 3}, {4, 0}, {2.5f, 0}, {1.5f, 0}}, {"墙", "墙", "墙", "墙", "单开门"}, 1.5, 2.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutBuilder b;
    b.Run(c.ring, true, c.tools);

    // The DXF: the leaf from the hinge into the room, the arc about the hinge.
    const documents::PlanEntities dxf = documents::PlanEntities::Of(quantities::Report::Build({}, b.lines(), {}));
    bool leaf = false, arc = false;
    for (const auto& l : dxf.lines)
      leaf |= l.layer == documents::PlanEntities::kDoors && std::abs(l.a.x - c.hingeX) < 1e-6 && std::abs(l.a.y) < 1e-6 &&
              std::abs(l.b.x - c.hingeX) < 1e-6 && std::abs(l.b.y - 1.0) < 1e-6;
    for (const auto& a : dxf.arcs) arc |= std::abs(a.centre.x - c.hingeX) < 1e-6 && std::abs(a.radius - 1.0) < 1e-6;
    EXPECT_TRUE(leaf);
    EXPECT_TRUE(arc);

    // Each plan: beside the hinge, half a leaf into the room, the leaf; at
    // the strike the same way in, the bare floor.
    std::vector<Line*> run;
    for (const Line* l : b.lines()) run.push_back(const_cast<Line*>(l));
    layout2d::PlanDrawing d;
    d.Init(800, 800, 0.0f);
    for (const Point& p : LinesManager::BuildPoints(run)) d.AddPoint(p.name, p.x, p.y, p.groupID);
    std::vector<std::pair<std::string, Seen>> plans{{"png", {engine::Texture2D::Decode(d.RenderPng()), d.Fit()}}};
    const std::string width = std::to_string(kPaperPixels);
    plans.emplace_back("pdf", Rasterized(d, layout2d::PlanFormat::Pdf, "pdf",
                                         "pdftoppm -png -singlefile -scale-to-x " + width + " -scale-to-y -1 %in %out"));
    plans.emplace_back("svg", Rasterized(d, layout2d::PlanFormat::Svg, "svg", "rsvg-convert -b white -w " + width + " -o %out.png %in"));
    const double side = c.strikeX > c.hingeX ? 1 : -1;
    for (const auto& [name, plan] : plans) {
      SCOPED_TRACE(name);
      ASSERT_NE(plan.image, nullptr);
      const Rgb floor = PixelAt(*plan.image, plan.At({2.0, 2.0}));
      const Rgb atHinge = PixelAt(*plan.image, plan.At({c.hingeX + side * 0.01, 0.5}));
      const Rgb atStrike = PixelAt(*plan.image, plan.At({c.strikeX - side * 0.01, 0.5}));
      EXPECT_GT(atHinge.Distance(floor), 30) << "no leaf beside the hinge";
      EXPECT_LT(atStrike.Distance(floor), 10) << "something at the strike";
    }
  }
}

}  // namespace
