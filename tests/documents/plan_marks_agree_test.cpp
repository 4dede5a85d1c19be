// The image plans and the DXF stand each room's name and area at the same
// plan point (the room's visual centre), point their north arrows the same
// way, and put the same walls' dimension lines inside their rooms (where
// the outside is a neighbour's floor). The image plan is asked where it
// placed its labels (what Paint draws), the DXF is read from its entities.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <algorithm>
#include <vector>

#include "documents/PlanEntities.h"
#include "layout2d/PlanDrawing.h"
#include "layout2d/PlanMarks.h"
#include "model/LinesManager.h"
#include "quantities/LayoutBuilder.h"
#include "quantities/Report.h"
#include "room/PlanFloorRing.h"

namespace {

using documents::PlanEntities;
using layout2d::PlacedLabel;
using layout2d::Vec2;
using quantities_test::Corner;
using quantities_test::LayoutBuilder;

struct Ring {
  std::vector<Corner> corners;
};

// The image plan of the builder's runs, one run per group.
void AddRuns(const LayoutBuilder& b, int runs, layout2d::PlanDrawing& image) {
  for (int group = 0; group < runs; ++group) {
    std::vector<Line*> run;
    for (const Line* l : b.lines())
      if (l->groupID == group) run.push_back(const_cast<Line*>(l));
    for (const Point& p : LinesManager::BuildPoints(run)) image.AddPoint(p.name, p.x, p.y, p.groupID);
  }
}

TEST(PlanMarks, TheImagePlanAndTheDxfPutRoomLabelsAndNorthInTheSamePlace) {
  const struct {
    const char* name;
    std::vector<Ring> rooms;
    float north;
  } cases[] = {
      {"rectangle", {{{{0, 0}, {6, 0}, {6, 4.2f}, {0, 4.2f}}}}, 0.0f},
      {"L, clockwise", {{{{0, 0}, {0, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 0}}}}, 30.0f},
      {"U", {{{{0, 0}, {9, 0}, {9, 6}, {7, 6}, {7, 2}, {2, 2}, {2, 6}, {0, 6}}}}, -71.0f},
      {"two rooms a wall apart", {{{{0, 0}, {4, 0}, {4, 3}, {0, 3}}}, {{{4.2f, 0}, {7, 0}, {7, 3}, {4.2f, 3}}}}, 123.0f},
      {"far from the origin, corridor with a hall",
       {{{{500, 300}, {508, 300}, {508, 300.3f}, {503, 300.3f}, {503, 302}, {501, 302}, {501, 300.3f}, {500, 300.3f}}}},
       200.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutBuilder b;
    for (const Ring& r : c.rooms) b.Run(r.corners, true);
    Header header;
    header.angle = c.north;
    const PlanEntities dxf = PlanEntities::Of(quantities::Report::Build(header, b.lines(), {}));

    layout2d::PlanDrawing image;
    image.Init(1080, 1920, -c.north);
    AddRuns(b, static_cast<int>(c.rooms.size()), image);
    const layout2d::PageFit fit = image.Fit();

    // The DXF's name stands above the room's label point, its area below.
    std::vector<Vec2> dxfPoints;
    for (const documents::CadText& t : dxf.texts)
      if (t.layer == PlanEntities::kRooms && t.height == PlanEntities::kRoomNameHeight)
        dxfPoints.push_back(fit.ToPage({t.centre.x, t.centre.y - PlanEntities::kRoomNameHeight * 0.7}));
    std::vector<Vec2> imagePoints;
    for (const PlacedLabel& l : image.Labels(image.ImagePage()))
      if (l.kind == PlacedLabel::Kind::Area) imagePoints.push_back(l.anchor);
    ASSERT_EQ(dxfPoints.size(), c.rooms.size());
    ASSERT_EQ(imagePoints.size(), c.rooms.size());
    const double mm = fit.scale() * 0.001;  // page units per plan millimetre
    for (Vec2 p : imagePoints) {
      double nearest = std::numeric_limits<double>::infinity();
      for (Vec2 q : dxfPoints) nearest = std::min(nearest, (p - q).Length());
      EXPECT_LT(nearest, mm) << "image label at " << p.x << ", " << p.y;
    }

    // North: the DXF arrow's shaft, tail to tip, against the image arrow
    // turned from the page (y down) into the plan.
    const documents::CadLine* shaft = nullptr;
    for (const documents::CadLine& l : dxf.lines)
      if (l.layer == PlanEntities::kNorth && !shaft) shaft = &l;
    ASSERT_NE(shaft, nullptr);
    const Vec2 dxfNorth = Vec2{shaft->b.x - shaft->a.x, shaft->b.y - shaft->a.y}.Normalized();
    const Vec2 page = layout2d::PlanMarks::NorthDirection(image.angle());
    EXPECT_NEAR(dxfNorth.x, page.x, 1e-9);
    EXPECT_NEAR(dxfNorth.y, -page.y, 1e-9);
    // And where the layout says north is: clockwise from world +z.
    const double a = c.north * M_PI / 180.0;
    EXPECT_NEAR(dxfNorth.x, std::sin(a), 1e-6);
    EXPECT_NEAR(dxfNorth.y, std::cos(a), 1e-6);
  }
}

TEST(PlanMarks, TheImagePlanAndTheDxfPutTheSameDimensionsInsideTheirRooms) {
  // Three rooms in a row a wall apart, and a fourth along two of them,
  // measured both ways round.
  const std::vector<std::vector<Corner>> rooms{{{0, 0}, {4, 0}, {4, 3}, {0, 3}},
                                               {{4.2f, 0}, {4.2f, 3}, {8, 3}, {8, 0}},
                                               {{8.2f, 0}, {11, 0}, {11, 3}, {8.2f, 3}},
                                               {{0, 3.2f}, {8, 3.2f}, {8, 6}, {0, 6}}};
  LayoutBuilder b;
  for (const auto& r : rooms) b.Run(r, true);
  std::vector<std::vector<room::PlanVec>> rings;
  for (const auto& r : rooms) {
    std::vector<room::PlanVec>& ring = rings.emplace_back();
    for (Corner p : r) ring.push_back({p.x, p.z});
  }
  // The room whose side `s` (from a to b) is, and whether `at` lies on its floor.
  struct Side {
    int room;
    size_t segment;
    bool inside;
    bool operator<(const Side& o) const { return std::tie(room, segment) < std::tie(o.room, o.segment); }
  };
  auto sideOf = [&](int room, room::PlanVec at) {
    size_t best = 0;
    double nearest = std::numeric_limits<double>::infinity();
    const auto& ring = rings[static_cast<size_t>(room)];
    for (size_t i = 0; i < ring.size(); ++i) {
      const room::PlanVec mid = (ring[i] + ring[(i + 1) % ring.size()]) * 0.5;
      if ((mid - at).Length() < nearest) nearest = (mid - at).Length(), best = i;
    }
    return Side{room, best, room::PlanFloorRing::SignedDistance(ring, at) > 0};
  };

  const PlanEntities dxf = PlanEntities::Of(quantities::Report::Build({}, b.lines(), {}));
  std::vector<Side> dxfSides;
  for (const documents::CadDimension& d : dxf.dimensions) {
    // The room the measured side belongs to: both its ends are the room's corners.
    for (size_t r = 0; r < rings.size(); ++r) {
      int ends = 0;
      for (room::PlanVec q : rings[r])
        ends += (room::PlanVec{d.a.x, d.a.y} - q).Length() < 1e-6 || (room::PlanVec{d.b.x, d.b.y} - q).Length() < 1e-6;
      if (ends == 2) dxfSides.push_back(sideOf(static_cast<int>(r), {d.line.x, d.line.y}));
    }
  }
  layout2d::PlanDrawing image;
  image.Init(1080, 1920, 0.0f);
  AddRuns(b, static_cast<int>(rooms.size()), image);
  const layout2d::PageFit fit = image.Fit();
  std::vector<Side> imageSides;
  for (const PlacedLabel& l : image.Labels(image.ImagePage()))
    if (l.kind == PlacedLabel::Kind::Length || l.kind == PlacedLabel::Kind::Number) {
      const Vec2 at = fit.ToPlan(l.anchor);  // the middle of the dimension line
      imageSides.push_back(sideOf(l.group, {at.x, at.y}));
    }
  std::sort(dxfSides.begin(), dxfSides.end());
  std::sort(imageSides.begin(), imageSides.end());
  ASSERT_EQ(dxfSides.size(), 16u);
  ASSERT_EQ(imageSides.size(), 16u);
  int inside = 0;
  for (size_t i = 0; i < dxfSides.size(); ++i) {
    SCOPED_TRACE("room " + std::to_string(dxfSides[i].room) + " side " + std::to_string(dxfSides[i].segment));
    EXPECT_EQ(imageSides[i].room, dxfSides[i].room);
    EXPECT_EQ(imageSides[i].segment, dxfSides[i].segment);
    EXPECT_EQ(imageSides[i].inside, dxfSides[i].inside);
    inside += dxfSides[i].inside;
  }
  // The walls between neighbours: A|B and B|C from both sides, the tops of
  // A and B, and D's bottom along both.
  EXPECT_EQ(inside, 7);
}

}  // namespace
