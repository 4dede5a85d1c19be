// The wall bands every plan draws, on small runs: where each band's centre
// line runs, where it bends, where it runs on to fill a corner beside an
// opening, and that a segment without a plan direction cuts a band without
// bending it off the walls' centre lines.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "room/PlanWallBands.h"

namespace {

using engine::ToolFamily;
using room::PlanVec;
using room::PlanWallBand;
using room::PlanWallBands;
using room::RoomModel;
using room::SegmentInput;

std::vector<SegmentInput> Segments(const std::vector<PlanVec>& points, const std::vector<std::string>& tools, bool closed) {
  std::vector<SegmentInput> run;
  const size_t n = closed ? points.size() : points.size() - 1;
  for (size_t i = 0; i < n; ++i) {
    const PlanVec a = points[i], b = points[(i + 1) % points.size()];
    run.push_back({i < tools.size() ? tools[i] : "墙", a, b, (b - a).Length()});
  }
  return run;
}

bool Near(PlanVec a, PlanVec b) { return (a - b).Length() < 1e-9; }

TEST(PlanWallBands, CentreLinesBendsAndFilledCorners) {
  const struct {
    const char* name;
    std::vector<PlanVec> points;
    std::vector<std::string> tools;
    bool closed;
    ToolFamily family;
    std::vector<PlanWallBand> bands;
  } cases[] = {
      {"a room of walls is one closed band outside it, bent at the corners",
       {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {}, true, ToolFamily::Wall,
       {{{{-0.1, -0.1}, {4.1, -0.1}, {4.1, 3.1}, {-0.1, 3.1}}, true}}},
      {"measured clockwise, the same band",
       {{0, 0}, {0, 3}, {4, 3}, {4, 0}}, {}, true, ToolFamily::Wall,
       {{{{-0.1, -0.1}, {-0.1, 3.1}, {4.1, 3.1}, {4.1, -0.1}}, true}}},
      {"beside a door at a corner the walls run on to the outer corner",
       {{0, 0}, {4, 0}, {4, 1}, {4, 3}, {0, 3}}, {"墙", "单开门"}, true, ToolFamily::Wall,
       {{{{4.1, 1}, {4.1, 3.1}, {-0.1, 3.1}, {-0.1, -0.1}, {4.2, -0.1}}, false}}},
      {"a door going on straight: the band ends at the jamb",
       {{0, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 3}, {0, 3}}, {"墙", "单开门"}, true, ToolFamily::Wall,
       {{{{3, -0.1}, {4.1, -0.1}, {4.1, 3.1}, {-0.1, 3.1}, {-0.1, -0.1}, {2, -0.1}}, false}}},
      {"an open run is centred and bends at the measured corner",
       {{0, 0}, {3, 0}, {3, 2}}, {}, false, ToolFamily::Wall,
       {{{{0, 0}, {3, 0}, {3, 2}}, false}}},
      {"an open run turning into a door opening runs on by half a thickness",
       {{0, 0}, {3, 0}, {3, 1}}, {"墙", "门洞"}, false, ToolFamily::Wall,
       {{{{0, 0}, {3.1, 0}}, false}}},
      {"a glass wall's band ends at its own ends, the wall's fills the corner",
       {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {"墙", "墙", "玻璃隔断墙"}, true, ToolFamily::GlassWall,
       {{{{4, 3.1}, {0, 3.1}}, false}}},
      {"no walls of the family, no band",
       {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {}, true, ToolFamily::Railing, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RoomModel model = RoomModel::Build({Segments(c.points, c.tools, c.closed)}, {});
    const std::vector<PlanWallBand> bands = PlanWallBands::Of(model, c.family);
    ASSERT_EQ(bands.size(), c.bands.size());
    for (size_t k = 0; k < bands.size(); ++k) {
      EXPECT_EQ(bands[k].closed, c.bands[k].closed);
      ASSERT_EQ(bands[k].points.size(), c.bands[k].points.size());
      for (size_t i = 0; i < bands[k].points.size(); ++i)
        EXPECT_TRUE(Near(bands[k].points[i], c.bands[k].points[i]))
            << "point " << i << ": (" << bands[k].points[i].x << ", " << bands[k].points[i].z << ")";
    }
  }
}

TEST(PlanWallBands, ASegmentWithoutDirectionCutsTheBandOnTheCentreLines) {
  // A room of walls with a repeated corner (a zero-length segment at (4, 0)):
  // the band is cut there, and no point strays onto the measured corner.
  std::vector<SegmentInput> run = Segments({{0, 0}, {4, 0}, {4, 0}, {4, 3}, {0, 3}}, {}, true);
  const RoomModel model = RoomModel::Build({run}, {});
  const std::vector<PlanWallBand> bands = PlanWallBands::Of(model, ToolFamily::Wall);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_FALSE(bands[0].closed);
  for (PlanVec p : bands[0].points) {
    EXPECT_FALSE(Near(p, {4, 0})) << "a band point on the measured corner";
    // Every point lies on some wall's centre line: a tenth outside x = 0, x = 4, z = 0 or z = 3.
    const bool onCentre = std::abs(p.x + 0.1) < 1e-9 || std::abs(p.x - 4.1) < 1e-9 || std::abs(p.z + 0.1) < 1e-9 ||
                          std::abs(p.z - 3.1) < 1e-9;
    EXPECT_TRUE(onCentre) << "(" << p.x << ", " << p.z << ")";
  }
}

}  // namespace
