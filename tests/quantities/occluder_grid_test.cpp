// The occluders' grid walk against the plain test of every solid of the
// room model: for rays in all directions and at all heights from points in
// and around a layout of rooms turned to odd angles, blocked exactly when
// some solid is hit.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "LayoutBuilder.h"
#include "quantities/LayoutQuantities.h"
#include "quantities/ModelOccluders.h"
#include "model/RoomOfLines.h"

using namespace quantities;
using quantities_test::Corner;
using quantities_test::LayoutBuilder;

namespace {

// Rooms of 3 x 2 m with a window and a door, turned by `turn` degrees about
// their corner, on a 5 m pitch, and a long wall crossing them all.
LayoutBuilder TurnedRooms() {
  LayoutBuilder b;
  const std::vector<Corner> room{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 2}, {1.2f, 2}, {0.3f, 2}, {0, 2}};
  const std::vector<std::string> tools{"墙", "窗", "墙", "墙", "墙", "单开门", "墙", "墙"};
  int k = 0;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col, ++k) {
      const double turn = k * 23.0 * std::numbers::pi / 180.0;
      std::vector<Corner> corners;
      for (const Corner& c : room)
        corners.push_back({static_cast<float>(col * 5 + c.x * std::cos(turn) - c.z * std::sin(turn)),
                           static_cast<float>(row * 5 + c.x * std::sin(turn) + c.z * std::cos(turn))});
      b.Run(corners, true, tools);
    }
  b.Add("墙", {-2, 7.3f}, {21, 9.1f}).NextGroup();
  b.Add("栏杆", {-1, -1}, {20, 18}).NextGroup();
  return b;
}

}  // namespace

room::RoomModel ModelOf(const LayoutBuilder& b) {
  const WallDimensions walls = WallDimensions::OfModel();
  return Halvorn::RoomOfLines(b.lines(), {walls.height, walls.thickness}, "test");
}

TEST(ModelOccluders, TheGridWalkAgreesWithTestingEverySolid) {
  const LayoutBuilder b = TurnedRooms();
  const room::RoomModel model = ModelOf(b);
  const ModelOccluders grid(model);
  ASSERT_GT(grid.solids().size(), 100u);

  std::mt19937 random(26);
  std::uniform_real_distribution<double> x(-4.0, 24.0), z(-4.0, 24.0), y(0.0, 3.2), angle(0.0, 2 * std::numbers::pi),
      altitude(0.2, 80.0);
  int blocked = 0, clear = 0;
  for (int i = 0; i < 20000; ++i) {
    const double px = x(random), py = y(random), pz = z(random), a = angle(random);
    const double dx = std::sin(a), dz = std::cos(a), slope = std::tan(altitude(random) * std::numbers::pi / 180.0);
    bool expected = false;
    for (const room::Solid& solid : grid.solids()) expected = expected || ModelOccluders::Hits(solid, px, py, pz, dx, dz, slope);
    const room::Solid* hint = nullptr;
    ASSERT_EQ(grid.Blocked(px, py, pz, dx, dz, slope, hint), expected)
        << "from (" << px << ", " << py << ", " << pz << ") towards " << a << " rad, slope " << slope;
    if (expected) {
      ASSERT_NE(hint, nullptr);
      EXPECT_TRUE(ModelOccluders::Hits(*hint, px, py, pz, dx, dz, slope));
    }
    (expected ? blocked : clear)++;
  }
  // Both answers are common, so neither side is tested by luck alone.
  EXPECT_GT(blocked, 2000);
  EXPECT_GT(clear, 2000);
}

// Rays along the grid's axes and through its cell corners, where a walk
// could step past a cell.
TEST(ModelOccluders, AxisRaysAndEmptyLayouts) {
  LayoutBuilder b;
  b.Run({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
  const room::RoomModel model = ModelOf(b);
  const ModelOccluders grid(model);
  struct Case {
    double dx, dz;
  };
  for (const Case c : {Case{1, 0}, Case{-1, 0}, Case{0, 1}, Case{0, -1}, Case{std::sqrt(0.5), std::sqrt(0.5)}}) {
    const room::Solid* hint = nullptr;
    EXPECT_TRUE(grid.Blocked(5, 1.0, 5, c.dx, c.dz, 0.1, hint)) << c.dx << ", " << c.dz;  // from the middle: walls all round
    hint = nullptr;
    EXPECT_FALSE(grid.Blocked(5, 1.0, 5, c.dx, c.dz, 1.0, hint)) << c.dx << ", " << c.dz;  // steep: over the walls
  }
  const room::RoomModel none = room::RoomModel::Build({}, {});
  const ModelOccluders empty(none);
  const room::Solid* hint = nullptr;
  EXPECT_FALSE(empty.Blocked(0, 0, 0, 1, 0, 0.1, hint));
}
