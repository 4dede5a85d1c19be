// The image plans and the DXF stand each room's name and area at the same
// plan point (the room's visual centre), and their north arrows point the
// same way, for rooms of every shape and north angles all round. The image
// plan is asked where it placed its labels (what Paint draws), the DXF is
// read from its entities.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "documents/PlanEntities.h"
#include "layout2d/PlanDrawing.h"
#include "layout2d/PlanMarks.h"
#include "model/LinesManager.h"
#include "quantities/LayoutBuilder.h"
#include "quantities/Report.h"

namespace {

using documents::PlanEntities;
using layout2d::PlacedLabel;
using layout2d::Vec2;
using quantities_test::Corner;
using quantities_test::LayoutBuilder;

struct Ring {
  std::vector<Corner> corners;
};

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
    for (int group = 0; group < static_cast<int>(c.rooms.size()); ++group) {
      std::vector<Line*> run;
      for (const Line* l : b.lines())
        if (l->groupID == group) run.push_back(const_cast<Line*>(l));
      for (const Point& p : LinesManager::BuildPoints(run)) image.AddPoint(p.name, p.x, p.y, p.groupID);
    }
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

}  // namespace
