// The 3D builder's own rules: the angle of a segment, the closed-run test,
// floors and joint posts per run, centring, the north turn, building once,
// segments without a plan direction, and a build on a bare runtime.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "LayoutScreenFixture.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "layout/CameraRotateAround.h"
#include "layout/PolygonDrawer.h"
#include "model/SceneObjects.h"
#include "model/SegmentScope.h"

using engine::GameObject;
using engine::Vector3;

namespace {

TEST(SegmentAngle, EightDirections) {
  struct Case {
    Vector3 d;
    float degrees;
  };
  const Case cases[] = {
      {{1, 0, 1}, 135},   {{-1, 0, -1}, 315}, {{1, 0, -1}, 225}, {{-1, 0, 1}, 405},
      {{1, 0, 0}, 0},     {{-1, 0, 0}, 0},    {{0, 0, 1}, 90},   {{0, 0, -1}, 90},
      {{3, 7, 1}, 161.56505f},  // height is ignored: atan(1/3) = 18.43495 degrees
  };
  for (const Case& c : cases)
    EXPECT_NEAR(LayoutDraw3D::getAngle(c.d), c.degrees, 1e-4f) << c.d.x << "," << c.d.y << "," << c.d.z;
  EXPECT_TRUE(std::isnan(LayoutDraw3D::getAngle({0, 2, 0})));
}

// The angle turns the element's x axis along the segment: rotating (1, 0, 0)
// by it gives a direction parallel to the segment.
TEST(SegmentAngle, TurnsTheLocalXAxisOntoTheSegment) {
  for (Vector3 d : {Vector3{2, 0, 1}, Vector3{-1, 0, 3}, Vector3{0.5f, 0, -4}, Vector3{-2, 0, -2}}) {
    const Vector3 x = engine::Quaternion::Euler(0, LayoutDraw3D::getAngle(d), 0) * Vector3{1, 0, 0};
    const Vector3 u = d.normalized();
    EXPECT_NEAR(std::fabs(Vector3::Dot(x, u)), 1.0f, 1e-5f) << d.x << "," << d.z;
  }
}

class ModelBuild : public layouttest::LayoutScreen {
 protected:
  // Local positions of the joint posts (direct children named "Connect").
  std::vector<Vector3> Posts() const {
    std::vector<Vector3> out;
    for (GameObject* g : ModelChildren("Connect")) out.push_back(g->transform()->localPosition());
    return out;
  }
  // Where a post for the world corner p stands in the model root's frame.
  Vector3 PostAt(Vector3 p) const { return p + builder->offset + Vector3{0, 1.35f, 0}; }
};

void ExpectSamePoints(std::vector<Vector3> got, std::vector<Vector3> want) {
  auto less = [](Vector3 a, Vector3 b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); };
  ASSERT_EQ(got.size(), want.size());
  std::sort(got.begin(), got.end(), less);
  std::sort(want.begin(), want.end(), less);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-5f);
    EXPECT_NEAR(got[i].y, want[i].y, 1e-5f);
    EXPECT_NEAR(got[i].z, want[i].z, 1e-5f);
  }
}

TEST_F(ModelBuild, JointPostsAndFloorsPerRun) {
  const Vector3 a{0, 0, 0}, b{4, 0, 0}, c{4, 0, 3}, d{0, 0, 3};
  struct Run {
    const char* name;
    std::function<void()> fill;
    int floors;
    std::vector<Vector3> posts;  // world corners
  };
  const Vector3 gap{0, 0, 0.05f};
  // A closed run's walls stand outside its measured line, so its posts stand
  // where the walls' centre lines meet, half a thickness out on both sides.
  const Vector3 a_{-0.1f, 0, -0.1f}, b_{4.1f, 0, -0.1f}, c_{4.1f, 0, 3.1f}, d_{-0.1f, 0, 3.1f};
  // The triangle (10, 0), (12, 0), (12, 2): its hypotenuse's centre line lies
  // 0.1 out along (-1, 1) / sqrt 2 and meets the others' at these corners.
  const float k = 0.1f * (1.0f + std::sqrt(2.0f));
  const Vector3 e_{10 - k, 0, -0.1f}, f_{12.1f, 0, -0.1f}, g_{12.1f, 0, 2 + k};
  const Run cases[] = {
      {"closed four walls", [&] { AddRun("墙", {a, b, c, d, a}); }, 1, {a_, b_, c_, d_, a_}},
      {"5 cm gap at the closing corner", [&] { AddRun("墙", {a, b, c, d, gap}); }, 1, {a_, b_, c_, d_}},
      {"two walls", [&] { AddRun("墙", {a, b, c}); }, 0, {b}},
      {"one wall", [&] { AddRun("墙", {a, b}); }, 0, {}},
      {"wall, door, wall",
       [&] {
         Add("墙", a, {1, 0, 0});
         Add("单开门", {1, 0, 0}, {2, 0, 0});
         Add("墙", {2, 0, 0}, b);
       },
       0, {}},
      {"wall then glass wall",
       [&] {
         Add("墙", a, b);
         Add("玻璃隔断墙", b, c);
       },
       0, {b}},
      {"glass wall then wall",
       [&] {
         Add("玻璃隔断墙", a, b);
         Add("墙", b, c);
       },
       0, {}},
      {"closed run starting with a door",
       [&] {
         Add("单开门", a, b);
         AddRun("墙", {b, c, d, a});
       },
       1, {a_, c_, d_}},
      {"closed floor-tool run", [&] { AddRun("地板", {a, b, c, d, a}); }, 1, {a_}},
      {"two closed runs",
       [&] {
         AddRun("墙", {a, b, c, d, a}, 0);
         AddRun("墙", {{10, 0, 0}, {12, 0, 0}, {12, 0, 2}, {10, 0, 0}}, 1);
       },
       2, {a_, b_, c_, d_, a_, e_, f_, g_, e_}},
  };
  for (const Run& run : cases) {
    SCOPED_TRACE(run.name);
    OpenScreen();
    run.fill();
    screen->On3D();
    ASSERT_TRUE(builder->bDraw);
    EXPECT_EQ(static_cast<int>(ModelChildren("地板").size()), run.floors);
    std::vector<Vector3> want;
    for (Vector3 p : run.posts) want.push_back(PostAt(p));
    ExpectSamePoints(Posts(), want);
    for (GameObject* post : ModelChildren("Connect")) {
      EXPECT_EQ(layouttest::MeshKind(post), "Cylinder");
      EXPECT_EQ(post->transform()->localScale(), (Vector3{0.2f, 1.35f, 0.2f}));
      EXPECT_EQ(layouttest::MaterialOf(post), builder->wallMaterial.get());
      EXPECT_EQ(post->layer(), engine::LayerMask::Model);
    }
    rt.DestroyImmediate(root);
    Halvorn::Global::linesManager.Clear();
  }
}

TEST_F(ModelBuild, FloorOfAClosedRunHasItsCorners) {
  OpenScreen();
  const std::vector<Vector3> corners = {{1, 0.5f, 1}, {5, 0.5f, 1}, {5, 0.5f, 4}, {1, 0.5f, 4}};
  AddRun("墙", {corners[0], corners[1], corners[2], corners[3], corners[0]});
  screen->On3D();

  GameObject* floor = ModelChild("地板");
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->layer(), engine::LayerMask::Model);
  EXPECT_EQ(floor->transform()->localPosition(), builder->offset);
  EXPECT_EQ(floor->transform()->localScale(), Vector3::one());
  auto* drawer = floor->GetComponent<PolygonDrawer>();
  ASSERT_NE(drawer, nullptr);
  ASSERT_EQ(drawer->vertices.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(drawer->vertices[i], corners[i]);
  EXPECT_EQ(layouttest::MeshKind(floor), "Floor");
  EXPECT_EQ(floor->GetComponent<engine::MeshFilter>()->mesh->triangles.size(), 6u);
  // The floor lies at height 0 of the model: the first start's y is taken off.
  const Vector3 firstCorner = floor->transform()->localPosition() + drawer->vertices[0];
  EXPECT_NEAR(firstCorner.y, 0.0f, 1e-6f);
}

TEST_F(ModelBuild, CentredOnThePlanAndTurnedByTheNorthAngle) {
  Halvorn::Global::northAngle = 30.0f;
  OpenScreen();
  // A 4 x 3 room (diagonal 5) away from the origin, 0.5 m up.
  AddRun("墙", {{10, 0.5f, -3}, {14, 0.5f, -3}, {14, 0.5f, 0}, {10, 0.5f, 0}, {10, 0.5f, -3}});
  screen->On3D();

  EXPECT_EQ(builder->offset, (Vector3{-12, -0.5f, 1.5f}));
  const engine::Quaternion turn = ModelRoot()->localRotation();
  EXPECT_NEAR(engine::Quaternion::Angle(turn, engine::Quaternion::Euler(0, -30, 0)), 0.0f, 1e-3f);
  // Walls are symmetric about the model root's origin.
  Vector3 sum;
  for (GameObject* wall : ModelChildren("墙")) sum += wall->transform()->localPosition();
  EXPECT_NEAR(sum.x, 0, 1e-5f);
  EXPECT_NEAR(sum.z, 0, 1e-5f);
  EXPECT_NEAR(sum.y, 4 * 1.35f, 1e-5f);

  EXPECT_EQ(builder->groundTransform->localScale(), (Vector3{10, -0.005f, 10}));
  GameObject* pivot = ModelChild("Pivot");
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(pivot->transform()->localPosition(), Vector3::zero());
  EXPECT_NE(pivot->layer(), engine::LayerMask::Model);
  ASSERT_NE(builder->localCamera, nullptr);
  EXPECT_EQ(builder->localCamera->target, pivot->transform());
  EXPECT_EQ(builder->localCamera->transform()->parent(), ModelRoot());
  EXPECT_FLOAT_EQ(builder->localCamera->distance, 10.0f);  // twice the diagonal
  EXPECT_NE(builder->localCamera->gameObject()->layer(), engine::LayerMask::Model);
}

TEST_F(ModelBuild, DrawBuildsOnceAndRetriesWithoutSegments) {
  OpenScreen();
  builder->Draw();  // no segments: only a camera, and no sun
  EXPECT_FALSE(builder->bDraw);
  EXPECT_EQ(ModelRoot()->childCount(), 1);
  EXPECT_EQ(ModelChildren("Pivot").size(), 0u);
  EXPECT_FALSE(builder->IsInvoking("SunLightMonitor"));
  const Vector3 groundBefore = builder->groundTransform->localScale();

  builder->Draw();  // tries again: one more camera
  EXPECT_EQ(ModelChildren("LayoutCamera").size(), 2u);
  EXPECT_EQ(builder->groundTransform->localScale(), groundBefore);

  AddRun("墙", {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {0, 0, 0}});
  builder->Draw();
  ASSERT_TRUE(builder->bDraw);
  std::vector<GameObject*> built;
  for (engine::Transform* t : ModelRoot()->children()) built.push_back(t->gameObject());
  Halvorn::Global::northAngle = 45.0f;
  Add("墙", {5, 0, 5}, {6, 0, 5}, 1);
  builder->Draw();
  std::vector<GameObject*> after;
  for (engine::Transform* t : ModelRoot()->children()) after.push_back(t->gameObject());
  EXPECT_EQ(after, built);
  EXPECT_EQ(ModelRoot()->localRotation(), engine::Quaternion::Euler(0, 0, 0));
}

// A segment whose ends share x and z (a vertical or zero-length one) has no
// angle: it gets no element and one log line, and its run is built around it.
TEST_F(ModelBuild, SegmentWithoutPlanDirectionIsSkipped) {
  OpenScreen();
  const Vector3 a{0, 0, 0}, b{4, 0, 0}, c{4, 0, 3}, d{0, 0, 3};
  Add("墙", a, b);
  Add("墙", b, b);                  // zero length
  Add("单开门", b, b + Vector3{0, 1, 0});  // straight up
  Add("墙", b, c);
  Add("墙", c, d);
  Add("墙", d, a);
  const size_t logFrom = engine::Log::Lines().size();
  screen->On3D();
  ASSERT_TRUE(builder->bDraw);

  EXPECT_EQ(ModelChildren("墙").size(), 4u);
  EXPECT_EQ(ModelChildren("单开门").size(), 0u);
  int skipped = 0;
  for (const std::string& line : LinesSince(logFrom))
    if (line.find("no plan direction") != std::string::npos) ++skipped;
  EXPECT_EQ(skipped, 2);
  EXPECT_EQ(ModelChildren("地板").size(), 1u);
  // The floor post, the ends of walls followed by a wall, and the closing
  // corner, where the walls' centre lines meet outside the measured room; the
  // first wall's end meets a segment with no direction, so its post stands
  // at the end of its own centre line.
  const Vector3 a_{-0.1f, 0, -0.1f}, c_{4.1f, 0, 3.1f}, d_{-0.1f, 0, 3.1f};
  ExpectSamePoints(Posts(), {PostAt(a_), PostAt({4, 0, -0.1f}), PostAt(c_), PostAt(d_), PostAt(a_)});
  Halvorn::ForEachInTree(ModelRoot()->gameObject(), [](GameObject* g) {
    const engine::Quaternion q = g->transform()->localRotation();
    const Vector3 p = g->transform()->localPosition();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.w) && std::isfinite(p.x)) << g->name();
  });
}

// The build needs no screen: the template instanced on a bare runtime,
// Draw without a frame, and the model root's children read back as data.
TEST(HeadlessModel, BuildsAndReadsBackAsPlainData) {
  engine::Runtime rt;
  const Halvorn::SegmentScope collection;  // empty again however the test ends
  device::LocalClock::SetFixedNow(layouttest::SummerNoonWuhan());
  std::deque<Line> store;
  auto add = [&](const char* tool, Vector3 s, Vector3 e) {
    Line& l = store.emplace_back();
    l.toolName = tool;
    l.SetStart(s);
    l.SetEnd(e);
    l.groupID = 0;
    Halvorn::Global::linesManager.Add(&l);
  };
  add("墙", {0, 0, 0}, {4, 0, 0});
  add("推拉门", {4, 0, 0}, {4, 0, 3});
  add("窗", {4, 0, 3}, {0, 0, 3});
  add("栏杆", {0, 0, 3}, {0, 0, 0});

  GameObject* screenObject = engine::Instantiate(scenes::LayoutTemplate());
  ASSERT_NE(screenObject, nullptr);
  LayoutDraw3D* builder = screenObject->GetComponent<Layout>()->layoutDraw3D;
  builder->Set(121.47f, 31.23f);
  builder->Draw();
  ASSERT_TRUE(builder->bDraw);

  std::vector<std::string> kinds;
  std::function<void(GameObject*)> walk = [&](GameObject* g) {
    const std::string kind = layouttest::MeshKind(g);
    if (!kind.empty()) {
      kinds.push_back(kind);
      ASSERT_NE(layouttest::MaterialOf(g), nullptr) << g->name();
    }
    for (engine::Transform* t : g->transform()->children()) walk(t->gameObject());
  };
  for (engine::Transform* t : builder->parent->children()) walk(t->gameObject());
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "Floor"), 1);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "Cylinder"), 2 + 4 + 1);  // jambs, railing, floor post
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "Cube"), 1 + 3 + 14 + 3);  // wall, door, window, railing
  rt.DestroyImmediate(screenObject);
  device::LocalClock::SetFixedNow(std::nullopt);
}

}  // namespace
