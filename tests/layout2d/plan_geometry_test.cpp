// Runs, closed-run areas, fitting onto the page, and the
// small numbers the marks and labels print.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlanFixture.h"
#include "layout2d/PageFit.h"
#include "layout2d/PaperPage.h"
#include "layout2d/PlanLabels.h"
#include "layout2d/PlanMarks.h"
#include "layout2d/PlanRun.h"
#include "engine/ToolKind.h"

using layout2d::PageFit;
using layout2d::PageRect;
using layout2d::PlanBounds;
using layout2d::PlanPoint;
using layout2d::PlanRun;
using engine::ToolKind;
using layout2d::Vec2;

namespace {

std::vector<PlanPoint> Polyline(const std::vector<Vec2>& corners, const std::string& tool = "墙", int group = 0) {
  std::vector<PlanPoint> points;
  for (Vec2 c : corners) points.push_back({tool, c.x, c.y, group});
  return points;
}

bool InsidePolygon(const std::vector<Vec2>& poly, Vec2 p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  return in;
}

}  // namespace

TEST(PlanRun, ClosedRunsAndTheirAreas) {
  struct Case {
    const char* what;
    std::vector<Vec2> points;
    bool closed;
    double area;
  };
  const std::vector<Case> cases{
      {"4 x 3 counter-clockwise", {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}}, true, 12.0},
      {"4 x 3 clockwise", {{0, 0}, {0, 3}, {4, 3}, {4, 0}, {0, 0}}, true, 12.0},
      {"L shape", {{0, 0}, {0, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 0}, {0, 0}}, true, 12.0},
      {"triangle", {{0, 0}, {3, 0}, {0, 2}, {0, 0}}, true, 3.0},
      {"far from the origin", {{1000, 2000}, {1004, 2000}, {1004, 2003}, {1000, 2003}, {1000, 2000}}, true, 12.0},
      // The closing edge from (0, 0.04) back to (0, 0) lies on the wall line.
      {"gap of 4 cm closes", {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0.04}}, true, 12.0},
      // A skewed gap of 4.2 cm: the shoelace runs over the measured points.
      {"skewed gap closes", {{0, 0}, {4, 0}, {4, 3}, {0.03, 3}, {0.03, 0.03}}, true, 11.91045},
      {"gap of 9 cm closes, as the 3D floor does", {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0.09}}, true, 12.0},
      {"gap of 11 cm stays open", {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0.11}}, false, 0.0},
      {"three sides", {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, false, 0.0},
      {"two segments there and back", {{0, 0}, {4, 0}, {0, 0}}, false, 0.0},
      {"one point", {{1, 1}}, false, 0.0},
  };
  for (const Case& c : cases) {
    const PlanRun run(Polyline(c.points));
    EXPECT_EQ(run.closed(), c.closed) << c.what;
    EXPECT_NEAR(run.area(), c.area, 1e-6) << c.what;
  }
}

TEST(PlanRun, SplitsByGroupAndNamesEachSegmentByItsFirstPoint) {
  // Two runs as the app sends them; group 3 appears again after group 5.
  std::vector<PlanPoint> points{{"窗", 2, 0, 3}, {"墙", 1, 0, 3}, {"墙", 0, 0, 3},
                                {"门洞", 5, 5, 5}, {"门洞", 6, 5, 5},
                                {"栏杆", 9, 9, 3}, {"栏杆", 9, 8, 3}};
  const std::vector<PlanRun> runs = PlanRun::Split(points);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].groupID(), 3);
  EXPECT_EQ(runs[1].groupID(), 5);
  EXPECT_EQ(runs[2].groupID(), 3);
  ASSERT_EQ(runs[0].segments().size(), 2u);
  EXPECT_EQ(runs[0].segments()[0].name, "窗");
  EXPECT_EQ(runs[0].segments()[0].kind, ToolKind::Window);
  EXPECT_EQ(runs[0].segments()[0].a, (Vec2{2, 0}));
  EXPECT_EQ(runs[0].segments()[0].b, (Vec2{1, 0}));
  EXPECT_EQ(runs[0].segments()[1].name, "墙");
  EXPECT_EQ(runs[1].segments().size(), 1u);
  EXPECT_EQ(runs[2].segments()[0].kind, ToolKind::Railing);
  EXPECT_TRUE(PlanRun::Split({}).empty());

  // The fixture room: ten segments with the tools it was measured with.
  const PlanRun room(plan_fixture::RoomWithDoorWindowRailing().Points());
  std::vector<std::string> names;
  for (const auto& s : room.segments()) names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::string>{"墙", "墙", "栏杆", "墙", "墙", "窗", "墙", "墙", "单开门", "墙"}));
  EXPECT_TRUE(room.closed());
  EXPECT_NEAR(room.area(), 12.0, 1e-5);
}

TEST(PlanRun, InsideSideAndAreaLabelPoint) {
  const std::vector<Vec2> ccw{{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}};
  const std::vector<Vec2> cw{{0, 0}, {0, 3}, {4, 3}, {4, 0}, {0, 0}};
  EXPECT_EQ(PlanRun(Polyline(ccw)).InsideSide(0), 1);
  EXPECT_EQ(PlanRun(Polyline(cw)).InsideSide(0), -1);
  // Open runs: towards the other points; a straight run: to the left.
  EXPECT_EQ(PlanRun(Polyline({{0, 0}, {4, 0}, {4, 3}})).InsideSide(0), 1);
  EXPECT_EQ(PlanRun(Polyline({{0, 0}, {4, 0}, {4, -3}})).InsideSide(0), -1);
  EXPECT_EQ(PlanRun(Polyline({{0, 0}, {4, 0}})).InsideSide(0), 1);

  // The label point lies inside, also where the centroid does not (U shape).
  const std::vector<std::vector<Vec2>> rooms{
      ccw,
      {{0, 0}, {0, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 0}, {0, 0}},
      {{0, 0}, {6, 0}, {6, 4}, {5, 4}, {5, 1}, {1, 1}, {1, 4}, {0, 4}, {0, 0}},
  };
  for (const auto& room : rooms) {
    const Vec2 p = PlanRun(Polyline(room)).AreaLabelPoint();
    EXPECT_TRUE(InsidePolygon(room, p)) << p.x << ", " << p.y;
  }
}

TEST(PageFit, FitsTheBoundsIntoTheTargetWithYUp) {
  struct Case {
    PlanBounds bounds;
    PageRect target;
    double scale;
    Vec2 planPoint;
    Vec2 pagePoint;
  };
  auto bounds = [](double x0, double y0, double x1, double y1) {
    PlanBounds b;
    b.Add({x0, y0});
    b.Add({x1, y1});
    return b;
  };
  const std::vector<Case> cases{
      // Width decides: 4 m into 400 units; the box is centred vertically.
      {bounds(0, 0, 4, 3), {0, 0, 400, 1000}, 100.0, {0, 0}, {0, 650}},
      {bounds(0, 0, 4, 3), {0, 0, 400, 1000}, 100.0, {4, 3}, {400, 350}},
      // Height decides, with an offset target.
      {bounds(-2, -1, 2, 1), {50, 20, 1000, 100}, 50.0, {-2, 1}, {450, 20}},
      // A single point or a straight run counts as at least 1 m each way.
      {bounds(5, 5, 5, 5), {0, 0, 200, 100}, 100.0, {5, 5}, {100, 50}},
      {bounds(0, 2, 10, 2), {0, 0, 1000, 1000}, 100.0, {10, 2}, {1000, 500}},
      // No bounds: the origin lands in the middle.
      {PlanBounds{}, {0, 0, 300, 200}, 1.0, {0, 0}, {150, 100}},
  };
  for (const Case& c : cases) {
    const PageFit fit(c.bounds, c.target);
    EXPECT_NEAR(fit.scale(), c.scale, 1e-9);
    const Vec2 p = fit.ToPage(c.planPoint);
    EXPECT_NEAR(p.x, c.pagePoint.x, 1e-9) << c.planPoint.x << ", " << c.planPoint.y;
    EXPECT_NEAR(p.y, c.pagePoint.y, 1e-9) << c.planPoint.x << ", " << c.planPoint.y;
  }
}

TEST(PlanMarks, NorthArrowTurnsCounterClockwiseByTheInitAngle) {
  struct Case {
    double angle;
    Vec2 direction;  // page: y down
  };
  const double h = std::sqrt(0.5);
  const std::vector<Case> cases{
      {0, {0, -1}}, {90, {-1, 0}}, {-90, {1, 0}}, {180, {0, 1}}, {-30, {0.5, -std::sqrt(0.75)}}, {405, {-h, -h}}};
  for (const Case& c : cases) {
    const Vec2 d = layout2d::PlanMarks::NorthDirection(c.angle);
    EXPECT_NEAR(d.x, c.direction.x, 1e-9) << c.angle;
    EXPECT_NEAR(d.y, c.direction.y, 1e-9) << c.angle;
  }
}

TEST(PlanMarks, ScaleBarLengthIsOneTwoOrFiveTimesAPowerOfTen) {
  const std::vector<std::pair<double, double>> cases{
      {1.0, 1.0}, {1.9, 1.0}, {2.0, 2.0}, {4.99, 2.0}, {5.0, 5.0}, {9.99, 5.0}, {10.0, 10.0},
      {0.3, 0.2}, {0.07, 0.05}, {1234.0, 1000.0}, {0.0, 0.0}, {-3.0, 0.0}, {INFINITY, 0.0}, {NAN, 0.0}};
  for (const auto& [metres, nice] : cases)
    EXPECT_NEAR(layout2d::PlanMarks::NiceLength(metres), nice, nice * 1e-12) << metres;
}

TEST(PlanLabels, LengthsAndAreasWithTwoDecimals) {
  EXPECT_EQ(layout2d::PlanLabels::LengthText(4.0), "4.00 m");
  EXPECT_EQ(layout2d::PlanLabels::LengthText(0.899999976158), "0.90 m");
  EXPECT_EQ(layout2d::PlanLabels::LengthText(12.3456), "12.35 m");
  EXPECT_EQ(layout2d::PlanLabels::AreaText(12.0), "12.00 m²");
  EXPECT_EQ(layout2d::PlanLabels::AreaText(7.004), "7.00 m²");
}

TEST(PaperPage, TheSmallestPaperAtTheLargestStandardScaleThatHoldsThePlan) {
  // Bounds in metres, walls included. A4 is tried before A3, each at 1:20,
  // 1:50, 1:100, 1:200, in the plan's own orientation first; larger plans
  // go the same way at 1:500, 1:1000, ...
  struct Case {
    double w, h;
    const char* paper;
    int scale;
  };
  const std::vector<Case> cases{
      {1.4, 1.2, "A4 landscape", 20},    {1.2, 1.4, "A4 portrait", 20},
      {4.4, 3.6, "A4 landscape", 50},    {3.6, 4.4, "A4 portrait", 20},  // 180 x 220 mm of 181.5 x 225
      {10.4, 4.4, "A4 landscape", 50},   {20.0, 12.0, "A4 landscape", 100},
      {40.0, 26.0, "A4 landscape", 200}, {70.0, 44.0, "A3 landscape", 200},
      {120.0, 80.0, "A4 landscape", 1000},  // A4 before A3 at 1:500
  };
  for (const Case& c : cases) {
    PlanBounds bounds;
    bounds.Add({0, 0});
    bounds.Add({c.w, c.h});
    const layout2d::PlanPage page = layout2d::PaperPage::For(bounds);
    EXPECT_EQ(page.paper, c.paper) << c.w << " x " << c.h;
    EXPECT_EQ(page.scale, c.scale) << c.w << " x " << c.h;
    EXPECT_TRUE(layout2d::PaperPage::Holds(page, bounds));
  }
  // An empty plan: A4 portrait at 1:50, 210 x 297 mm in points.
  const layout2d::PlanPage empty = layout2d::PaperPage::For(PlanBounds{});
  EXPECT_EQ(empty.paper, "A4 portrait");
  EXPECT_EQ(empty.scale, 50);
  EXPECT_NEAR(empty.width, 595.2756, 1e-3);
  EXPECT_NEAR(empty.height, 841.8898, 1e-3);
}
