/*
 * Tests how plane outlines, concave ones included, are flattened, triangulated and probed for
 * containment. Build turns world corners into a pose, extents and a flat local outline, while
 * Triangulate and ContainsLocal work on 2D coordinates. The shapes are simple enough for areas and
 * edges to be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/VectorAsserts.h"
#include "tracking/PlaneGeometry.h"

using engine::Vector2;
using engine::Vector3;
using tracking::Plane;
using tracking::PlaneGeometry;
using tracking::PlaneLabel;

namespace {

// Adds up half the 2D cross product of each index triple. The sign is checked per triangle too,
// because a flipped triangle would otherwise cancel area from a correct one. For (0,0), (1,0),
// (0,1) the cross product is 1 and the area 0.5.
float TriangleArea(const std::vector<Vector2>& p, const std::vector<int>& idx) {
  float sum = 0.0f;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vector2 a = p[idx[i]], b = p[idx[i + 1]], c = p[idx[i + 2]];
    const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    EXPECT_GT(cross, 0.0f) << "triangle " << i / 3 << " not counter-clockwise";
    sum += cross * 0.5f;
  }
  return sum;
}

}  // namespace

TEST(PlaneGeometry, TriangulationCoversSimplePolygonsExactly) {
  struct Case {
    const char* what;
    std::vector<Vector2> polygon;
  };
  const std::vector<Case> cases = {
      {"triangle", {{0, 0}, {1, 0}, {0, 1}}},
      {"square clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
      {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
      {"U shape (door wall)", {{-2, 0}, {0.6f, 0}, {0.6f, 2.05f}, {1.5f, 2.05f}, {1.5f, 0}, {2, 0}, {2, 2.6f}, {-2, 2.6f}}},
      {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int> idx = PlaneGeometry::Triangulate(c.polygon);
    // A simple polygon with n corners splits into n - 2 triangles: the L shape has 6 corners, so 4
    // triangles and 12 indices, with a total area of 3.
    EXPECT_EQ(idx.size(), (c.polygon.size() - 2) * 3);
    EXPECT_NEAR(TriangleArea(c.polygon, idx), std::fabs(PlaneGeometry::SignedArea(c.polygon)), 1e-4f);
  }
}

TEST(PlaneGeometry, ContainsFollowsConcaveOutlines) {
  Plane wall;
  std::string problem;
  // A wall with a door at floor level, facing +z.
  ASSERT_TRUE(PlaneGeometry::Build("w", PlaneLabel::Wall,
                                   {{-2, 0, 0}, {0.6f, 0, 0}, {0.6f, 2.05f, 0}, {1.5f, 2.05f, 0},
                                    {1.5f, 0, 0}, {2, 0, 0}, {2, 2.6f, 0}, {-2, 2.6f, 0}},
                                   wall, problem))
      << problem;
  testing_support::ExpectNear(wall.normal(), Vector3::forward());
  EXPECT_FLOAT_EQ(wall.extentX, 4.0f);
  EXPECT_FLOAT_EQ(wall.extentZ, 2.6f);
  testing_support::ExpectNear(wall.centerPose.position, {0, 1.3f, 0});
  // Undoes the plane's pose: subtract the centre, then rotate back. Local y runs along the normal,
  // so x and z are the flat coordinates and the distance from the plane plays no part.
  auto contains = [&](Vector3 world) {
    const Vector3 l = engine::Quaternion::Inverse(wall.centerPose.rotation) * (world - wall.centerPose.position);
    return wall.ContainsLocal({l.x, l.z});
  };
  struct Probe {
    Vector3 point;
    bool inside;
  };
  for (Probe p : {Probe{{-1, 1, 0}, true}, Probe{{1.0f, 1, 0}, false} /* in the doorway */,
                  Probe{{1.0f, 2.3f, 0}, true} /* above the door */, Probe{{1.8f, 0.5f, 0}, true},
                  Probe{{2.5f, 1, 0}, false}, Probe{{0, 2.7f, 0}, false}, Probe{{0, -0.1f, 0}, false}}) {
    SCOPED_TRACE(testing::Message() << p.point.x << ", " << p.point.y);
    EXPECT_EQ(contains(p.point), p.inside);
  }
  // The world outline is the input, in order.
  ASSERT_EQ(wall.worldPolygon.size(), 8u);
  testing_support::ExpectNear(wall.worldPolygon[2], {0.6f, 2.05f, 0});
}

TEST(PlaneGeometry, FloorsFaceUpWhateverTheirCornerOrder) {
  // Reversing the corners flips the winding, which would turn a normal taken from corner order
  // alone downwards.
  for (bool reversed : {false, true}) {
    std::vector<Vector3> corners = {{0, 0.75f, 0}, {1, 0.75f, 0}, {1, 0.75f, 2}, {0, 0.75f, 2}};
    if (reversed) std::reverse(corners.begin(), corners.end());
    Plane p;
    std::string problem;
    ASSERT_TRUE(PlaneGeometry::Build("t", PlaneLabel::TableTop, corners, p, problem)) << problem;
    testing_support::ExpectNear(p.normal(), Vector3::up());
    testing_support::ExpectNear(p.centerPose.position, {0.5f, 0.75f, 1.0f});
    EXPECT_FLOAT_EQ(p.extentX, 1.0f);
    EXPECT_FLOAT_EQ(p.extentZ, 2.0f);
    EXPECT_EQ(p.type, tracking::PlaneType::HorizontalUpwardFacing);
  }
}
