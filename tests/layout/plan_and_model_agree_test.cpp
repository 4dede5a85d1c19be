// The 2D plan and the 3D model read a layout by the same rules: when a run
// is a closed room, and what a tool name the catalog does not know builds.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LayoutScreenFixture.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "layout/LayoutDraw2D.h"
#include "layout2d/PlanDrawing.h"
#include "layout2d/PlanRun.h"
#include "model/LinesManager.h"

using engine::Vector3;

namespace {

class PlanAndModel : public layouttest::LayoutScreen {
 protected:
  // The runs as the layout screen hands them to the 2D renderer.
  static std::vector<layout2d::PlanPoint> PlanPoints() {
    std::vector<layout2d::PlanPoint> out;
    for (const Point& p : LayoutDraw2D::PlanPoints()) out.push_back({p.name, p.x, p.y, p.groupID});
    return out;
  }
  static int LogLinesNaming(const std::string& text) {
    int n = 0;
    for (const engine::LogLine& line : engine::Log::Lines()) n += line.text.find(text) != std::string::npos;
    return n;
  }
};

TEST_F(PlanAndModel, BothCloseARunByTheSameGap) {
  // Gaps around the limit, in float as the app measures them; the last one
  // is the float next above 0.1, which is open for both.
  const float justOver = std::nextafter(0.1f, 1.0f);
  struct Case {
    const char* what;
    Vector3 start;  // the run goes round a 4 x 3 m room from here and ends at (0, 0, 0)
    bool closed;
  };
  const Case cases[] = {
      {"no gap", {0, 0, 0}, true},
      {"9 cm", {0, 0, 0.09f}, true},
      {"exactly 0.1 along z", {0, 0, 0.1f}, true},
      {"exactly 0.1 along x", {0.1f, 0, 0}, true},
      {"0.1 far from the origin", {1.9f, 0, 0.1f}, true},
      {"next float above 0.1", {0, 0, justOver}, false},
      {"11 cm", {0, 0, 0.11f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Halvorn::Global::linesManager.Clear();
    const Vector3 o = c.start.x > 1.0f ? Vector3{1.9f, 0, 0} : Vector3{0, 0, 0};
    AddRun("墙", {c.start, o + Vector3{4, 0, 0}, o + Vector3{4, 0, 3}, o + Vector3{0, 0, 3}, o});
    const auto groups = Halvorn::Global::linesManager.BuildGroupList();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(LayoutDraw3D::isClosed(groups[0]), c.closed) << "3D";
    const std::vector<layout2d::PlanRun> runs = layout2d::PlanRun::Split(PlanPoints());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].closed(), c.closed) << "2D";
  }
}

TEST_F(PlanAndModel, AToolTheCatalogDoesNotKnowBuildsNothingInEitherViewAndSaysSo) {
  // A 4 x 3 m room whose top side was measured with a tool no catalog has.
  const Vector3 a{0, 0, 0}, b{4, 0, 0}, c{4, 0, 3}, d{0, 0, 3};
  Add("墙", a, b);
  Add("墙", b, c);
  Add("柜子", c, d);
  Add("墙", d, a);

  engine::Log::ClearLines();
  OpenIn3D();
  ASSERT_TRUE(builder->bDraw);
  EXPECT_TRUE(ModelChildren("柜子").empty());
  EXPECT_EQ(ModelChildren("墙").size(), 3u);
  EXPECT_EQ(ModelChildren("地板").size(), 1u);  // the room is still closed
  EXPECT_EQ(LogLinesNaming("LayoutDraw3D: tool '柜子'"), 1);

  engine::Log::ClearLines();
  layout2d::PlanDrawing plan;
  plan.Init(400, 400, 0.0f);
  for (const layout2d::PlanPoint& p : PlanPoints())
    plan.AddPoint(p.name, static_cast<float>(p.x), static_cast<float>(p.y), p.groupID);
  const auto png = engine::Texture2D::Decode(plan.RenderPng());
  ASSERT_TRUE(png);
  EXPECT_EQ(LogLinesNaming("layout2d: tool '柜子'"), 1);
  // Nothing is drawn where the top wall would stand (5 cm outside the
  // measured line), but the other walls are.
  const layout2d::PageFit fit = plan.Fit();
  auto darkness = [&](Vector3 p) {
    const layout2d::Vec2 q = fit.ToPage({p.x, p.z});
    const engine::Color px = png->GetPixel(static_cast<int>(q.x), png->height() - 1 - static_cast<int>(q.y));
    return 3.0f - px.r - px.g - px.b;
  };
  EXPECT_GT(darkness(Vector3{2, 0, -0.05f}), 1.5f);
  EXPECT_LT(darkness(Vector3{2, 0, 3.05f}), 0.3f);
}

}  // namespace
