// Where the room model stands each part, checked on small layouts: the
// walls of a closed run stand outside the measured line (the room measured
// is the room inside), an open run's walls are centred on it, consecutive
// walls close without a gap at every corner (the union of the solids covers
// the whole band round a room), openings hinge at the measured end and
// swing into the room, and the opaque solids are as high as the 3D model.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "room/RoomModel.h"

namespace {

using room::PlanVec;
using room::RoomModel;
using room::SegmentInput;

std::vector<SegmentInput> Ring(const std::vector<PlanVec>& corners, const std::vector<std::string>& tools = {}) {
  std::vector<SegmentInput> run;
  for (size_t i = 0; i < corners.size(); ++i) {
    const PlanVec a = corners[i], b = corners[(i + 1) % corners.size()];
    run.push_back({i < tools.size() ? tools[i] : "墙", a, b, (b - a).Length()});
  }
  return run;
}

bool InsideConvex(const std::vector<PlanVec>& outline, PlanVec p, double margin = 1e-9) {
  for (size_t i = 0; i < outline.size(); ++i)
    if (Cross(outline[(i + 1) % outline.size()] - outline[i], p - outline[i]) < -margin) return false;
  return true;
}

// Covered by a solid reaching the given height.
bool Solid(const RoomModel& m, PlanVec p, double y) {
  for (const room::Solid& s : m.solids())
    if (s.bottom <= y && y <= s.top && InsideConvex(s.outline, p)) return true;
  return false;
}

// Even-odd test against a ring.
bool InsideRing(const std::vector<PlanVec>& ring, PlanVec p) {
  bool in = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    if ((ring[i].z > p.z) != (ring[j].z > p.z) &&
        p.x < ring[i].x + (p.z - ring[i].z) * (ring[j].x - ring[i].x) / (ring[j].z - ring[i].z))
      in = !in;
  return in;
}

double DistanceToRing(const std::vector<PlanVec>& ring, PlanVec p) {
  double best = 1e300;
  for (size_t i = 0; i < ring.size(); ++i) {
    const PlanVec a = ring[i], b = ring[(i + 1) % ring.size()];
    const double t = std::clamp(Dot(p - a, b - a) / Dot(b - a, b - a), 0.0, 1.0);
    best = std::min(best, (p - (a + (b - a) * t)).Length());
  }
  return best;
}

TEST(RoomModel, ClosedRoomsStandTheirWallsOutsideTheMeasuredLineWithNoGapAtAnyCorner) {
  // Rectangle, L, U (both winding directions): every point just inside the
  // measured ring is clear, every point of the wall band outside it (up to
  // the thickness, corners included) is solid wall the full storey high.
  const std::vector<std::pair<const char*, std::vector<PlanVec>>> rooms{
      {"rectangle", {{0, 0}, {6, 0}, {6, 4.2}, {0, 4.2}}},
      {"rectangle clockwise", {{0, 0}, {0, 4.2}, {6, 4.2}, {6, 0}}},
      {"L", {{0, 0}, {5, 0}, {5, 2}, {2, 2}, {2, 4}, {0, 4}}},
      {"U", {{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 1.5}, {2, 1.5}, {2, 4}, {0, 4}}},
      {"slanted", {{0, 0}, {4, 1}, {3, 4}, {-1, 3}}},
  };
  for (const auto& [name, corners] : rooms) {
    SCOPED_TRACE(name);
    const RoomModel m = RoomModel::Build({Ring(corners)}, {2.7, 0.2});
    ASSERT_EQ(m.runs().size(), 1u);
    ASSERT_TRUE(m.runs()[0].closed);
    ASSERT_EQ(m.floors().size(), 1u);
    for (const room::Wall& w : m.walls()) {
      EXPECT_NEAR(w.innerFace(), 0.0, 1e-12) << "the measured line is the inner face";
      EXPECT_NEAR(w.outerFace(), -0.2, 1e-12);
      EXPECT_FALSE(InsideRing(corners, w.centre())) << "the centre line lies outside the room";
    }
    double minX = 1e9, maxX = -1e9, minZ = 1e9, maxZ = -1e9;
    for (PlanVec c : corners) minX = std::min(minX, c.x), maxX = std::max(maxX, c.x), minZ = std::min(minZ, c.z), maxZ = std::max(maxZ, c.z);
    int band = 0;
    for (double x = minX - 0.3; x <= maxX + 0.3; x += 0.0173)
      for (double z = minZ - 0.3; z <= maxZ + 0.3; z += 0.0173) {
        const PlanVec p{x, z};
        const double d = DistanceToRing(corners, p);
        if (InsideRing(corners, p)) {
          if (d > 1e-6) {
            ASSERT_FALSE(Solid(m, p, 1.0)) << "inside the room at " << x << ", " << z;
          }
        } else if (d < 0.199) {
          ++band;
          ASSERT_TRUE(Solid(m, p, 2.69)) << "a gap in the walls at " << x << ", " << z;
        }
      }
    EXPECT_GT(band, 1000);
  }
}

TEST(RoomModel, OpenRunsAreCentredOnTheMeasuredLine) {
  const RoomModel m = RoomModel::Build({{{"墙", {0, 0}, {3, 0}, 3}, {"墙", {3, 0}, {3, 2}, 2}}}, {2.7, 0.2});
  ASSERT_FALSE(m.runs()[0].closed);
  EXPECT_TRUE(m.floors().empty());
  for (const room::Wall& w : m.walls()) {
    EXPECT_NEAR(w.innerFace(), 0.1, 1e-12);
    EXPECT_NEAR(w.outerFace(), -0.1, 1e-12);
  }
  ASSERT_EQ(m.joints().size(), 1u);
  const room::Joint& j = m.joints()[0];
  EXPECT_TRUE(j.post);
  EXPECT_NEAR((j.centre - PlanVec{3, 0}).Length(), 0.0, 1e-9) << "centred walls meet at the corner";
  // The outer corner square is filled, so no light passes round the corner.
  EXPECT_TRUE(Solid(m, {3.09, -0.09}, 2.0));
}

TEST(RoomModel, OpeningsHingeAtTheMeasuredEndAndSwingIntoTheRoom) {
  // A 4 x 3 room measured counter-clockwise, a single door in the south
  // wall from x = 1 to x = 2 and a window in the north wall.
  const RoomModel m = RoomModel::Build(
      {{{"墙", {0, 0}, {1, 0}, 1}, {"单开门", {1, 0}, {2, 0}, 1}, {"墙", {2, 0}, {4, 0}, 2}, {"墙", {4, 0}, {4, 3}, 3},
        {"窗", {4, 3}, {1, 3}, 3}, {"墙", {1, 3}, {0, 3}, 1}, {"墙", {0, 3}, {0, 0}, 3}}},
      {2.7, 0.2});
  ASSERT_EQ(m.openings().size(), 2u);
  const room::Opening& door = *m.OpeningOf(1);
  EXPECT_EQ(door.door, engine::DoorKind::Single);
  EXPECT_NEAR((door.hinge - PlanVec{2, 0}).Length(), 0.0, 1e-9);
  EXPECT_NEAR((door.strike - PlanVec{1, 0}).Length(), 0.0, 1e-9);
  EXPECT_NEAR((door.swing - PlanVec{0, 1}).Length(), 0.0, 1e-9) << "into the room";
  EXPECT_DOUBLE_EQ(door.head, 2.0);
  const room::Opening& window = *m.OpeningOf(4);
  EXPECT_NEAR(window.sill, 0.9, 1e-6);
  EXPECT_NEAR(window.head, 2.2, 1e-6);
  EXPECT_NEAR((window.swing - PlanVec{0, -1}).Length(), 0.0, 1e-9);
  // Solids in the window's line: the sill wall and the wall above, not the glass.
  const PlanVec inWindow{2.5, 3.1};
  EXPECT_TRUE(Solid(m, inWindow, 0.5));
  EXPECT_FALSE(Solid(m, inWindow, 1.5));
  EXPECT_TRUE(Solid(m, inWindow, 2.5));
  // The opaque door leaf blocks below its head.
  EXPECT_TRUE(Solid(m, {1.5, -0.1}, 1.0));
}

TEST(RoomModel, JointPostsFollowTheModelsRule) {
  // Four walls closing exactly: a post after each wall (the last one round
  // the closing corner) and the floor's; with a 5 cm gap the last is gone.
  const auto exact = RoomModel::Build({Ring({{0, 0}, {4, 0}, {4, 3}, {0, 3}})}, {2.7, 0.2});
  int posts = 0;
  for (const room::Joint& j : exact.joints()) posts += j.post;
  EXPECT_EQ(posts, 4);
  auto gapped = Ring({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
  gapped.back().b = {0, 0.05};
  const auto open = RoomModel::Build({gapped}, {2.7, 0.2});
  posts = 0;
  for (const room::Joint& j : open.joints()) posts += j.post;
  EXPECT_EQ(posts, 3);
  ASSERT_EQ(open.floors().size(), 1u);
  // Wall, door, wall: no post beside the door; the joint is there all the same.
  const auto door = RoomModel::Build({{{"墙", {0, 0}, {1, 0}, 1}, {"单开门", {1, 0}, {2, 0}, 1}, {"墙", {2, 0}, {3, 0}, 1}}},
                                     {2.7, 0.2});
  for (const room::Joint& j : door.joints()) EXPECT_FALSE(j.post);
}

TEST(RoomModel, SegmentsWithoutPlanDirectionKeepTheirPlaceButStandNowhere) {
  const RoomModel m = RoomModel::Build({{{"墙", {0, 0}, {2, 0}, 2}, {"窗", {2, 0}, {2, 0}, 0}, {"墙", {2, 0}, {2, 2}, 2}}},
                                       {2.7, 0.2});
  ASSERT_EQ(m.walls().size(), 3u);
  EXPECT_FALSE(m.walls()[1].hasDirection());
  EXPECT_EQ(m.OpeningOf(1), nullptr);
  for (const room::Solid& s : m.solids())
    for (PlanVec p : s.outline) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
}

}  // namespace
