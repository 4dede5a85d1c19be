// The 2D plan and the 3D model read a layout by the same rules: when a run
// is a closed room, what a tool name the catalog does not know builds, and
// which segments are left out for coordinates no view can place.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LayoutScreenFixture.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "layout/LayoutDraw2D.h"
#include "layout2d/PlanDrawing.h"
#include "layout2d/PlanRun.h"
#include "engine/MeshFilter.h"
#include "engine/Transform.h"
#include "model/LinesManager.h"
#include "model/PlaceableRuns.h"
#include "model/SceneObjects.h"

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

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(PlaceableSegments, ACoordinateMustBeANumberWithinReach) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float limit = Halvorn::kMaxCoordinate;
  struct Case {
    float value;
    bool placeable;
  };
  const Case cases[] = {{0.0f, true},   {-3.5f, true},        {limit, true},       {-limit, true},
                        {nan, false},   {inf, false},         {-inf, false},       {1e30f, false},
                        {-1e30f, false}, {std::nextafter(limit, inf), false}};
  for (const Case& c : cases) {
    for (int axis = 0; axis < 3; ++axis) {
      for (bool atEnd : {false, true}) {
        Vector3 p{1, 0, 1};
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = c.value;
        Line line;
        line.SetStart(atEnd ? Vector3{1, 0, 1} : p);
        line.SetEnd(atEnd ? p : Vector3{1, 0, 1});
        EXPECT_EQ(Halvorn::IsPlaceable(line), c.placeable) << c.value << " on axis " << axis << (atEnd ? " at the end" : " at the start");
      }
    }
  }
}

TEST_F(PlanAndModel, SegmentsNoViewCanPlaceAreLeftOutOfBothWithOneLineEach) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // A 4 x 3 m room whose third wall ends at x = NaN, so its run is cut in
  // two open pieces; a wall from infinity; a window between huge corners;
  // a closed 2 x 2 m room beside them, the only floor.
  Add("墙", {0, 0, 0}, {4, 0, 0});
  Add("墙", {4, 0, 0}, {4, 0, 3});
  Add("墙", {4, 0, 3}, {nan, 0, 3});
  Add("墙", {0, 0, 3}, {0, 0, 0});
  Add("墙", {inf, 0, 0}, {1, 0, 0}, 1);
  Add("窗", {1e30f, 0, 0}, {1, 0, 1e30f}, 2);
  AddRun("墙", {{10, 0, 0}, {12, 0, 0}, {12, 0, 2}, {10, 0, 2}, {10, 0, 0}}, 3);

  engine::Log::ClearLines();
  OpenIn3D();
  ASSERT_TRUE(builder->bDraw);
  EXPECT_EQ(LogLinesNaming("LayoutDraw3D: 3 segment(s)"), 1);
  EXPECT_EQ(ModelChildren("墙").size(), 7u);
  EXPECT_TRUE(ModelChildren("窗").empty());
  EXPECT_EQ(ModelChildren("地板").size(), 1u) << "only the small room is closed";
  // Centred on what was placed: x 0 to 12, z 0 to 3.
  EXPECT_FLOAT_EQ(builder->offset.x, -6.0f);
  EXPECT_FLOAT_EQ(builder->offset.z, -1.5f);
  Halvorn::ForEachInTree(ModelRoot()->gameObject(), [](engine::GameObject* g) {
    const engine::Transform* t = g->transform();
    const engine::Quaternion q = t->localRotation();
    EXPECT_TRUE(Finite(t->localPosition()) && Finite(t->localScale()) &&
                std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w))
        << g->name();
    if (auto* filter = g->GetComponent<engine::MeshFilter>(); filter && filter->mesh) {
      for (const Vector3& v : filter->mesh->vertices) EXPECT_TRUE(Finite(v)) << g->name();
    }
  });
  EXPECT_TRUE(Finite(builder->groundTransform->localScale()));

  engine::Log::ClearLines();
  const std::vector<layout2d::PlanPoint> points = PlanPoints();
  EXPECT_EQ(LogLinesNaming("LayoutDraw2D: 3 segment(s)"), 1);
  for (const layout2d::PlanPoint& p : points)
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= 12 && std::fabs(p.y) <= 3) << p.x << ", " << p.y;
  const std::vector<layout2d::PlanRun> runs = layout2d::PlanRun::Split(points);
  ASSERT_EQ(runs.size(), 3u) << "the cut room is two runs, not one bridging the gap";
  EXPECT_EQ(runs[0].segments().size() + runs[1].segments().size(), 3u);
  EXPECT_FALSE(runs[0].closed());
  EXPECT_FALSE(runs[1].closed());
  EXPECT_TRUE(runs[2].closed());
}

TEST_F(PlanAndModel, ThePiecesOfACutRunStayApartInThePlan) {
  // A run of five walls along x with two unplaceable ones, so three pieces,
  // then another run; whatever the group numbers, the plan gets four runs.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Case {
    int cut, next;
  };
  for (const Case& c : {Case{0, 1}, Case{5, 7}, Case{kMax, kMin}, Case{kMax - 1, kMax}, Case{kMin, kMin + 2}}) {
    SCOPED_TRACE(std::to_string(c.cut) + " then " + std::to_string(c.next));
    Halvorn::Global::linesManager.Clear();
    Add("墙", {0, 0, 0}, {1, 0, 0}, c.cut);
    Add("墙", {1, 0, 0}, {nan, 0, 0}, c.cut);
    Add("墙", {2, 0, 0}, {3, 0, 0}, c.cut);
    Add("墙", {3, 0, 0}, {3, 0, nan}, c.cut);
    Add("墙", {4, 0, 0}, {5, 0, 0}, c.cut);
    Add("墙", {0, 0, 2}, {5, 0, 2}, c.next);
    const std::vector<layout2d::PlanRun> runs = layout2d::PlanRun::Split(PlanPoints());
    ASSERT_EQ(runs.size(), 4u);
    for (const layout2d::PlanRun& run : runs) EXPECT_EQ(run.segments().size(), 1u);
  }
}

}  // namespace
