// Room quantities against figures worked out by hand, and the floor area
// against the floor mesh the 3D model lays for the same run.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LayoutBuilder.h"
#include "engine/Runtime.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "layout/LayoutDraw3D.h"
#include "layout/PolygonDrawer.h"
#include "quantities/LayoutQuantities.h"

using quantities::LayoutQuantities;
using quantities::PartKind;
using quantities::RoomQuantities;
using quantities::WallDimensions;
using quantities_test::Corner;
using quantities_test::LayoutBuilder;

namespace {

const WallDimensions kModel = WallDimensions::OfModel();

std::vector<RoomQuantities> Rooms(const LayoutBuilder& b) { return LayoutQuantities::Compute(b.lines(), kModel); }

// Area of the floor mesh PolygonDrawer builds for the run's start points.
double FloorMeshArea(const std::vector<Corner>& corners) {
  engine::Runtime rt;
  engine::GameObject* object = rt.CreateObject("地板");
  auto* drawer = object->AddComponent<PolygonDrawer>();
  for (const Corner& c : corners) drawer->vertices.push_back({c.x, 0.0f, c.z});
  drawer->Draw();
  const auto& mesh = object->GetComponent<engine::MeshFilter>()->mesh;
  double area = 0.0;
  for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
    const auto& a = mesh->vertices[mesh->triangles[t]];
    const auto& b = mesh->vertices[mesh->triangles[t + 1]];
    const auto& c = mesh->vertices[mesh->triangles[t + 2]];
    area += std::fabs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z)) * 0.5;
  }
  return area;
}

}  // namespace

TEST(RoomQuantities, ModelDimensionsAreTheBuildersOwn) {
  EXPECT_DOUBLE_EQ(kModel.height, 2.7);
  EXPECT_DOUBLE_EQ(kModel.thickness, 0.2);
  LayoutDraw3D builder;
  EXPECT_FLOAT_EQ(static_cast<float>(kModel.height), builder.height);
  EXPECT_FLOAT_EQ(static_cast<float>(kModel.thickness), builder.thickness);
}

// A 4 x 3 room with a 0.9 m single door, a 1.5 m window and a 1.2 m French
// window: the wall face is 14 m x 2.7 m less 0.9 x 2, 1.5 x 1.3 and 1.2 x 2.
TEST(RoomQuantities, RectangleWithOpenings) {
  LayoutBuilder b;
  b.Add("墙", {0, 0}, {1, 0}).Add("单开门", {1, 0}, {1.9f, 0}).Add("墙", {1.9f, 0}, {4, 0});
  b.Add("墙", {4, 0}, {4, 3});
  b.Add("墙", {4, 3}, {3, 3}).Add("窗", {3, 3}, {1.5f, 3}).Add("墙", {1.5f, 3}, {0, 3});
  b.Add("落地窗", {0, 3}, {0, 1.8f}).Add("墙", {0, 1.8f}, {0, 0});
  const auto rooms = Rooms(b);
  ASSERT_EQ(rooms.size(), 1u);
  const RoomQuantities& r = rooms[0];
  EXPECT_TRUE(r.closed);
  EXPECT_NEAR(r.area, 12.0, 1e-5);
  EXPECT_NEAR(r.perimeter, 14.0, 1e-5);
  const double openings = 0.9 * 2.0 + 1.5 * 1.3 + 1.2 * 2.0;
  EXPECT_NEAR(r.wallSurface, 14.0 * 2.7 - openings, 1e-5);
  EXPECT_NEAR(r.volume, 12.0 * 2.7, 1e-5);
  EXPECT_EQ(r.CountOf(PartKind::Door), 1);
  EXPECT_EQ(r.CountOf(PartKind::Window), 1);
  EXPECT_EQ(r.CountOf(PartKind::FrenchWindow), 1);
  EXPECT_NEAR(r.LengthOf(PartKind::Wall), 14.0 - 0.9 - 1.5 - 1.2, 1e-5);
  ASSERT_EQ(r.openings.size(), 3u);
  EXPECT_EQ(r.openings[1].tool, "窗");
  EXPECT_NEAR(r.openings[1].sill, 0.9, 1e-9);
  EXPECT_NEAR(r.openings[1].height, 1.3, 1e-9);
  EXPECT_NEAR(r.openings[2].height, 2.0, 1e-9);
}

// The opening heights are the ones the builders cut: glass single door 2.4,
// door opening and every other door 2, window 0.9 to 2.2, French window 0 to 2.
TEST(RoomQuantities, OpeningHeightsByTool) {
  struct Case {
    const char* tool;
    double sill, height;
    bool glazed;
  };
  const Case cases[] = {{"门洞", 0, 2.0, false},   {"单开门", 0, 2.0, false},    {"双开门", 0, 2.0, false},
                        {"推拉门", 0, 2.0, false}, {"卷帘门", 0, 2.0, false},    {"玻璃单开门", 0, 2.4, true},
                        {"玻璃双开门", 0, 2.0, true}, {"玻璃推拉门", 0, 2.0, true}, {"窗", 0.9, 1.3, true},
                        {"高窗", 0.9, 1.3, true},  {"落地窗", 0, 2.0, true}};
  for (const Case& c : cases) {
    LayoutBuilder b;
    b.Add(c.tool, {0, 0}, {1, 0}).Add("墙", {1, 0}, {1, 1}).Add("墙", {1, 1}, {0, 1}).Add("墙", {0, 1}, {0, 0});
    const RoomQuantities r = Rooms(b)[0];
    ASSERT_EQ(r.openings.size(), 1u) << c.tool;
    EXPECT_NEAR(r.openings[0].sill, c.sill, 1e-9) << c.tool;
    EXPECT_NEAR(r.openings[0].height, c.height, 1e-9) << c.tool;
    EXPECT_EQ(r.openings[0].cls.glazed, c.glazed) << c.tool;
    EXPECT_NEAR(r.wallSurface, 4 * 2.7 - c.height, 1e-5) << c.tool;
  }
}

// Glass walls, railings and unknown tools are no wall face; they count in
// the perimeter and in their own lengths.
TEST(RoomQuantities, GlassWallsRailingsAndUnknownToolsAreNoWallFace) {
  LayoutBuilder b;
  b.Run({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true, {"玻璃隔断墙", "栏杆", "地板", "墙"});
  const RoomQuantities r = Rooms(b)[0];
  EXPECT_NEAR(r.perimeter, 8.0, 1e-6);
  EXPECT_NEAR(r.wallSurface, 2.0 * 2.7, 1e-5);
  EXPECT_NEAR(r.LengthOf(PartKind::GlassWall), 2.0, 1e-6);
  EXPECT_NEAR(r.LengthOf(PartKind::Railing), 2.0, 1e-6);
  EXPECT_NEAR(r.LengthOf(PartKind::Unknown), 2.0, 1e-6);
  EXPECT_TRUE(r.openings.empty());
}

// Floor areas of awkward rings, both windings: a stub measured out and back
// adds nothing, two rooms meeting at a corner add up, collinear corners
// change nothing.
TEST(RoomQuantities, FloorAreaOfAwkwardRings) {
  struct Case {
    const char* name;
    std::vector<Corner> ring;
    double area, perimeter;
  };
  const std::vector<Case> cases = {
      {"L", {{0, 0}, {5, 0}, {5, 2}, {3, 2}, {3, 4}, {0, 4}}, 16.0, 18.0},
      {"stub", {{0, 0}, {4, 0}, {4, 1}, {5, 1}, {4, 1}, {4, 3}, {0, 3}}, 12.0, 16.0},
      {"rooms meeting at a corner", {{0, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}, {0, 2}}, 8.0, 16.0},
      {"collinear corners", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0, 8.0},
  };
  for (const Case& c : cases) {
    for (bool reversed : {false, true}) {
      std::vector<Corner> ring = c.ring;
      if (reversed) std::reverse(ring.begin(), ring.end());
      LayoutBuilder b;
      b.Run(ring, true);
      const RoomQuantities r = Rooms(b)[0];
      EXPECT_TRUE(r.closed) << c.name;
      EXPECT_NEAR(r.area, c.area, 1e-5) << c.name << (reversed ? " reversed" : "");
      EXPECT_NEAR(r.perimeter, c.perimeter, 1e-5) << c.name;
      EXPECT_NEAR(r.volume, c.area * 2.7, 1e-4) << c.name;
    }
  }
}

// For simple rooms the area is exactly what the floor mesh covers.
TEST(RoomQuantities, AreaMatchesTheFloorMesh) {
  const std::vector<std::vector<Corner>> rings = {
      {{0, 0}, {4, 0}, {4, 3}, {0, 3}},
      {{0, 0}, {0, 4}, {3, 4}, {3, 2}, {5, 2}, {5, 0}},
      {{0, 0}, {3, 0.5f}, {2.5f, 3}, {0.2f, 2.2f}},
  };
  for (const auto& ring : rings) {
    LayoutBuilder b;
    b.Run(ring, true);
    EXPECT_NEAR(Rooms(b)[0].area, FloorMeshArea(ring), 1e-4);
  }
}

// The closed-run rule is the 3D model's: the last end within 0.1 m of the
// first start, three segments at least. Open runs have a length only.
TEST(RoomQuantities, ClosedByTheModelsRule) {
  struct Case {
    float gap;
    bool closed;
  };
  for (const Case c : {Case{0.0f, true}, Case{0.1f, true}, Case{0.11f, false}, Case{0.5f, false}}) {
    LayoutBuilder b;
    b.Run({{0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, c.gap}}, false);
    const RoomQuantities r = Rooms(b)[0];
    EXPECT_EQ(r.closed, c.closed) << c.gap;
    EXPECT_NEAR(r.length, 12.0 - c.gap, 1e-5);
    if (!c.closed) {
      EXPECT_EQ(r.area, 0.0);
      EXPECT_EQ(r.wallSurface, 0.0);
      EXPECT_EQ(r.volume, 0.0);
    }
  }
  LayoutBuilder two;
  two.Run({{0, 0}, {1, 0}, {0, 0}}, false);
  EXPECT_FALSE(Rooms(two)[0].closed);
}

// Runs split where the group number changes; numbering follows the order.
TEST(RoomQuantities, RunsNumberedInOrderAndNonFiniteSegmentsLeftOut) {
  LayoutBuilder b;
  b.Run({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true);
  b.Run({{5, 0}, {9, 0}}, false);
  b.Add("墙", {std::nanf(""), 0}, {1, 1});
  b.Run({{10, 0}, {11, 0}, {11, 1}, {10, 1}}, true);
  const auto rooms = Rooms(b);
  ASSERT_EQ(rooms.size(), 3u);
  EXPECT_EQ(rooms[0].number, 1);
  EXPECT_NEAR(rooms[0].area, 4.0, 1e-6);
  EXPECT_FALSE(rooms[1].closed);
  EXPECT_NEAR(rooms[1].length, 4.0, 1e-6);
  EXPECT_EQ(rooms[2].number, 3);
  EXPECT_NEAR(rooms[2].area, 1.0, 1e-6);
  EXPECT_TRUE(std::isfinite(rooms[2].perimeter));
}

// A room whose third wall reaches a huge corner, and a window between huge
// corners: both are left out, the room's run is cut in two open pieces (no
// area bridged over the gap), and no quantity is infinite.
TEST(RoomQuantities, HugeCoordinatesAreLeftOutAndCutTheirRun) {
  LayoutBuilder b;
  b.Add("墙", {0, 0}, {4, 0}).Add("墙", {4, 0}, {4, 3}).Add("墙", {4, 3}, {1e30f, 3}).Add("墙", {0, 3}, {0, 0});
  b.NextGroup().Add("窗", {1e30f, 0}, {1, 1e30f});
  const auto rooms = Rooms(b);
  ASSERT_EQ(rooms.size(), 2u);
  EXPECT_FALSE(rooms[0].closed);
  EXPECT_FALSE(rooms[1].closed);
  EXPECT_NEAR(rooms[0].length, 7.0, 1e-6);
  EXPECT_NEAR(rooms[1].length, 3.0, 1e-6);
  for (const auto& room : rooms) {
    EXPECT_TRUE(std::isfinite(room.length) && std::isfinite(room.area) && std::isfinite(room.perimeter));
    EXPECT_TRUE(room.openings.empty());
  }
}
