// The same door hinges on the same side in the image plans (PNG; the PDF
// and SVG come from the same painter) and in the DXF: at the end where the
// user finished measuring it, on the wall's inner face, opening into the
// room; measured the other way round, it hinges at the other jamb in both.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "documents/PlanEntities.h"
#include "engine/Texture2D.h"
#include "layout2d/PlanDrawing.h"
#include "layout2d/PlanStyle.h"
#include "model/LinesManager.h"
#include "quantities/LayoutBuilder.h"
#include "quantities/Report.h"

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

TEST(DoorHinge, TheSameSideInTheImagePlanAndTheDxf) {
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

    // The PNG: beside the hinge, half a leaf into the room, the leaf; at the
    // strike the same way in, the bare floor.
    std::vector<Line*> run;
    for (const Line* l : b.lines()) run.push_back(const_cast<Line*>(l));
    layout2d::PlanDrawing d;
    d.Init(800, 800, 0.0f);
    for (const Point& p : LinesManager::BuildPoints(run)) d.AddPoint(p.name, p.x, p.y, p.groupID);
    const auto image = engine::Texture2D::Decode(d.RenderPng());
    ASSERT_NE(image, nullptr);
    const double side = c.strikeX > c.hingeX ? 1 : -1;
    const Rgb floor = PixelAt(*image, d.Fit().ToPage({2.0, 2.0}));
    const Rgb atHinge = PixelAt(*image, d.Fit().ToPage({c.hingeX + side * 0.01, 0.5}));
    const Rgb atStrike = PixelAt(*image, d.Fit().ToPage({c.strikeX - side * 0.01, 0.5}));
    EXPECT_GT(atHinge.Distance(floor), 30) << "no leaf beside the hinge";
    EXPECT_LT(atStrike.Distance(floor), 10) << "something at the strike";
  }
}

}  // namespace
