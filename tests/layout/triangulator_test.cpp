// Ear clipping of floor outlines: exact index lists for the small shapes,
// and for larger non-convex outlines the properties a floor needs: every
// corner used, n - 2 triangles, all clockwise (facing up), covering exactly
// the outline's area and nothing outside it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Vector2.h"
#include "layout/Triangulator.h"

using engine::Vector2;

namespace {

std::vector<Vector2> Reversed(std::vector<Vector2> points) {
  return {points.rbegin(), points.rend()};
}

// Twice the signed area of a triangle: positive counter-clockwise.
double Turn(Vector2 a, Vector2 b, Vector2 c) {
  return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

double PolygonArea(const std::vector<Vector2>& p) {
  double sum = 0.0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) sum += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
  return std::fabs(sum) * 0.5;
}

// Even-odd test; the points tested are triangle centroids, never on an edge.
bool InsidePolygon(const std::vector<Vector2>& p, Vector2 q) {
  bool inside = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i].y > q.y) != (p[j].y > q.y) &&
        q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
      inside = !inside;
  }
  return inside;
}

// Checks a complete cut of a simple polygon.
void ExpectFloorCover(const std::vector<Vector2>& points, const std::vector<int>& tris, const std::string& what) {
  const int n = static_cast<int>(points.size());
  ASSERT_EQ(tris.size(), static_cast<size_t>(3 * (n - 2))) << what;
  std::vector<bool> used(points.size(), false);
  double area = 0.0;
  for (size_t t = 0; t < tris.size(); t += 3) {
    for (size_t k = 0; k < 3; ++k) {
      ASSERT_GE(tris[t + k], 0) << what;
      ASSERT_LT(tris[t + k], n) << what;
      used[static_cast<size_t>(tris[t + k])] = true;
    }
    const Vector2 a = points[tris[t]], b = points[tris[t + 1]], c = points[tris[t + 2]];
    const double turn = Turn(a, b, c);
    EXPECT_LT(turn, 0.0) << what << ": triangle " << t / 3 << " is not clockwise";
    area += -turn * 0.5;
    const Vector2 centroid{(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f};
    EXPECT_TRUE(InsidePolygon(points, centroid)) << what << ": triangle " << t / 3 << " lies outside";
  }
  for (int i = 0; i < n; ++i) EXPECT_TRUE(used[static_cast<size_t>(i)]) << what << ": corner " << i << " unused";
  EXPECT_NEAR(area, PolygonArea(points), 1e-3 * PolygonArea(points)) << what;
}

// Star: corners alternate between two radii.
std::vector<Vector2> Star(int n) {
  std::vector<Vector2> p;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * 3.14159265358979 * i / n;
    const double r = (i % 2 == 0) ? 10.0 : 4.0;
    p.emplace_back(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)));
  }
  return p;
}

// Comb: a spine along the bottom and `teeth` narrow teeth going up, each
// tooth [t + 0.5, t + 1] x [1, 3] with a gap down to y = 1 on its left;
// counter-clockwise, 2 + 4 * teeth corners.
std::vector<Vector2> Comb(int teeth) {
  std::vector<Vector2> p = {{0.0f, 0.0f}, {static_cast<float>(teeth), 0.0f}};
  for (int t = teeth - 1; t >= 0; --t) {
    const float x = static_cast<float>(t);
    p.insert(p.end(), {{x + 1.0f, 3.0f}, {x + 0.5f, 3.0f}, {x + 0.5f, 1.0f}, {x, 1.0f}});
  }
  return p;
}

// The L-shaped room: 2 x 2 with the square [1, 2] x [1, 2] missing.
const std::vector<Vector2> kRoomL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

TEST(Triangulator, ExactIndicesOfSmallShapes) {
  struct Case {
    const char* what;
    std::vector<Vector2> points;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {"unit square, counter-clockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {3, 2, 1, 1, 0, 3}},
      {"unit square, clockwise", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, {0, 1, 2, 2, 3, 0}},
      {"triangle, counter-clockwise", {{0, 0}, {1, 0}, {0, 1}}, {1, 0, 2}},
      {"triangle, clockwise", {{0, 0}, {0, 1}, {1, 0}}, {1, 2, 0}},
      {"three collinear points", {{0, 0}, {1, 1}, {3, 3}}, {}},
      {"three equal points", {{2, 2}, {2, 2}, {2, 2}}, {}},
      {"two points", {{0, 0}, {1, 0}}, {}},
      {"one point", {{0, 0}}, {}},
      {"no points", {}, {}},
      // The corner given twice counts once.
      {"square with a repeated corner", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, {4, 3, 1, 1, 0, 4}},
      // Self-crossing: one ear is cut, then the attempts run out; it faces up.
      {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {1, 2, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(Triangulator(c.points).Triangulate(), c.expected) << c.what;
}

TEST(Triangulator, SquaresFaceUpEitherWay) {
  for (const auto& square : {std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                             std::vector<Vector2>{{0, 1}, {1, 1}, {1, 0}, {0, 0}}})
    ExpectFloorCover(square, Triangulator(square).Triangulate(), "square");
}

TEST(Triangulator, LShapedRoomLeavesTheNotchOpen) {
  for (const auto& room : {kRoomL, Reversed(kRoomL)}) {
    const std::vector<int> tris = Triangulator(room).Triangulate();
    ExpectFloorCover(room, tris, "L room");
    EXPECT_EQ(tris.size(), 12u);
    for (size_t t = 0; t < tris.size(); t += 3)
      EXPECT_FALSE(Triangulator::InsideTriangle(room[tris[t + 2]], room[tris[t + 1]], room[tris[t]], {1.5f, 1.5f}))
          << "triangle " << t / 3 << " covers the notch";
  }
}

TEST(Triangulator, NonConvexOutlinesAreCutCompletely) {
  for (int n : {6, 10, 25, 50, 101}) {
    ExpectFloorCover(Star(n), Triangulator(Star(n)).Triangulate(), "star " + std::to_string(n));
    ExpectFloorCover(Reversed(Star(n)), Triangulator(Reversed(Star(n))).Triangulate(),
                     "reversed star " + std::to_string(n));
  }
  for (int teeth : {1, 2, 7, 30}) {
    ExpectFloorCover(Comb(teeth), Triangulator(Comb(teeth)).Triangulate(), "comb " + std::to_string(teeth));
    ExpectFloorCover(Reversed(Comb(teeth)), Triangulator(Reversed(Comb(teeth))).Triangulate(),
                     "reversed comb " + std::to_string(teeth));
  }
}

TEST(Triangulator, BrokenRingsReturnValidPartialLists) {
  // Self-crossing (bow tie) and rings that double back on themselves:
  // whatever is found must index real corners and face up (clockwise).
  const std::vector<std::vector<Vector2>> rings = {
      {{0, 0}, {2, 2}, {2, 0}, {0, 2}},
      {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}},
      {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 0}},
  };
  for (const auto& ring : rings) {
    const std::vector<int> tris = Triangulator(ring).Triangulate();
    ASSERT_EQ(tris.size() % 3, 0u);
    for (int i : tris) {
      ASSERT_GE(i, 0);
      ASSERT_LT(i, static_cast<int>(ring.size()));
    }
    for (size_t t = 0; t < tris.size(); t += 3)
      EXPECT_LT(Turn(ring[tris[t]], ring[tris[t + 1]], ring[tris[t + 2]]), 0.0);
  }
}

// Winding number of the ring around q (q never on an edge).
int Winding(const std::vector<Vector2>& p, Vector2 q) {
  int w = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    const Vector2 a = p[j], b = p[i];
    if (a.y <= q.y) {
      if (b.y > q.y && Turn(a, b, q) > 0) ++w;
    } else if (b.y <= q.y && Turn(a, b, q) < 0) {
      --w;
    }
  }
  return w;
}

TEST(Triangulator, RingsThatRevisitACornerCoverTheirShoelaceArea) {
  // A 4 x 3 room (counter-clockwise) with stubs measured out and back,
  // rooms touching at a corner, a keyhole and collinear corners; each in
  // both windings and from every starting corner. The floor must cover the
  // shoelace area exactly, face up, and lie where the ring winds.
  struct Case {
    const char* what;
    std::vector<Vector2> ring;
  };
  const std::vector<Case> cases = {
      {"plain room", {{0, 0}, {4, 0}, {4, 3}, {0, 3}}},
      {"collinear corners", {{0, 0}, {2, 0}, {4, 0}, {4, 1.5f}, {4, 3}, {2, 3}, {1, 3}, {0, 3}}},
      {"stub into the room", {{0, 0}, {4, 0}, {4, 1.5f}, {2, 1.5f}, {4, 1.5f}, {4, 3}, {0, 3}}},
      {"stub out of the room", {{0, 0}, {4, 0}, {4, 1.5f}, {6, 1.5f}, {4, 1.5f}, {4, 3}, {0, 3}}},
      {"bent stub", {{0, 0}, {4, 0}, {4, 1.5f}, {2, 1.5f}, {2, 2.5f}, {2, 1.5f}, {4, 1.5f}, {4, 3}, {0, 3}}},
      {"stub from a corner", {{0, 0}, {4, 0}, {4, 3}, {3, 2}, {4, 3}, {0, 3}}},
      {"stub on the closing corner", {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}, {1, 1}}},
      {"rooms touching at a corner", {{0, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}, {0, 2}}},
      {"keyhole", {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {2, 2}, {2, 4}, {4, 4}, {4, 2}, {2, 2}}},
  };
  for (const Case& c : cases) {
    for (const bool reversed : {false, true}) {
      const std::vector<Vector2> base = reversed ? Reversed(c.ring) : c.ring;
      double shoelace = 0.0;
      for (size_t i = 0, j = base.size() - 1; i < base.size(); j = i++)
        shoelace += double(base[j].x) * base[i].y - double(base[i].x) * base[j].y;
      shoelace = std::fabs(shoelace) * 0.5;
      for (size_t start = 0; start < base.size(); ++start) {
        std::vector<Vector2> ring(base.begin() + static_cast<std::ptrdiff_t>(start), base.end());
        ring.insert(ring.end(), base.begin(), base.begin() + static_cast<std::ptrdiff_t>(start));
        const std::string what = std::string(c.what) + (reversed ? ", clockwise" : "") + ", from corner " +
                                 std::to_string(start);
        const std::vector<int> tris = Triangulator(ring).Triangulate();
        double area = 0.0;
        for (size_t t = 0; t < tris.size(); t += 3) {
          const Vector2 a = ring[tris[t]], b = ring[tris[t + 1]], d = ring[tris[t + 2]];
          const double turn = Turn(a, b, d);
          EXPECT_LE(turn, 0.0) << what << ": triangle " << t / 3 << " faces down";
          area -= turn * 0.5;
          if (turn < 0.0) {
            const Vector2 centroid{(a.x + b.x + d.x) / 3.0f, (a.y + b.y + d.y) / 3.0f};
            EXPECT_NE(Winding(ring, centroid), 0) << what << ": triangle " << t / 3 << " lies outside";
          }
        }
        EXPECT_NEAR(area, shoelace, 1e-4 * shoelace) << what;
      }
    }
  }
}

TEST(Triangulator, AreaSignFollowsTheWinding) {
  EXPECT_FLOAT_EQ(Triangulator(kRoomL).Area(), 3.0f);
  EXPECT_FLOAT_EQ(Triangulator(Reversed(kRoomL)).Area(), -3.0f);
  EXPECT_FLOAT_EQ(Triangulator({}).Area(), 0.0f);
}

TEST(Triangulator, PointsOnEdgesAndCornersCountAsInside) {
  const Vector2 a{0, 0}, b{4, 0}, c{0, 4};
  struct Case {
    Vector2 p;
    bool inside;
  };
  const std::vector<Case> cases = {{{1, 1}, true},  {{2, 0}, true},   {{2, 2}, true},  {{0, 0}, true},
                                   {{4, 0}, true},  {{3, 3}, false},  {{-1, 1}, false}, {{1, -0.01f}, false}};
  for (const Case& k : cases)
    EXPECT_EQ(Triangulator::InsideTriangle(a, b, c, k.p), k.inside) << k.p.x << ", " << k.p.y;
}

}  // namespace
