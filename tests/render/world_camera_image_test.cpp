// The simulated phone's camera image: the outside ground is cut around the
// floor (nothing of it lies under the room, where it would only cost depth
// tests), and the sky is the frame's background, seen through the window.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RenderFixture.h"

#include "engine/Mesh.h"
#include "engine/Quaternion.h"
#include "render/WorldCameraImage.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/World.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Splices the caller's text into the JSON unescaped and unchecked, so it must already be a
// complete array of [x, y, z] vertices. The north wall is the same for every floor, so cases
// differ only in the floor outline.
std::string RoomWithFloor(const std::string& floorVertices) {
  return R"({"camera": {"fieldOfView": 60},
      "ar": {"cameraPermission": {"alreadyGranted": true}},
      "planes": [{"id": "floor", "kind": "floor", "discoveredAt": 0, "vertices": )" +
         floorVertices + R"(},
        {"id": "north", "kind": "wall", "discoveredAt": 0,
         "vertices": [[-2, 0, 1.6], [-2, 2.6, 1.6], [2, 2.6, 1.6], [2, 0, 1.6]]}]})";
}

// Each cross product tells which side of an edge p lies on, and p is outside only when the signs
// disagree. That makes the winding irrelevant, and a point exactly on an edge counts as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  const auto side = [](Vector2 u, Vector2 v, Vector2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
  const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
  return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

// Looks straight down: height is dropped and world z becomes the Vector2's y.
bool Covers(const engine::Mesh& mesh, Vector2 p) {
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    const Vector3 a = mesh.vertices[mesh.triangles[i]], b = mesh.vertices[mesh.triangles[i + 1]],
                  c = mesh.vertices[mesh.triangles[i + 2]];
    if (InTriangle(p, {a.x, a.z}, {b.x, b.z}, {c.x, c.z})) return true;
  }
  return false;
}

// Even-odd test: each edge crossed to the right of p flips the answer, whichever way the outline
// winds. For the L shape, (-1, 1) has only the edge at x = 0 to its right, so it is inside; (1, 1)
// has none and lies in the notch. The first comparison also rejects level edges, which keeps the
// division from dividing by zero.
bool InPolygon(Vector2 p, const std::vector<Vector2>& polygon) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
    if ((polygon[i].y > p.y) != (polygon[j].y > p.y) &&
        p.x < (polygon[j].x - polygon[i].x) * (p.y - polygon[i].y) / (polygon[j].y - polygon[i].y) + polygon[i].x)
      inside = !inside;
  return inside;
}

}  // namespace

TEST(WorldCameraImage, TheOutsideGroundCoversEverythingButTheFloor) {
  struct Case {
    const char* name;
    std::vector<Vector2> floor;
  };
  const std::vector<Case> cases = {
      {"rectangle", {{-2.05f, -1.65f}, {2.05f, -1.65f}, {2.05f, 1.65f}, {-2.05f, 1.65f}}},
      {"L shape", {{-2, -2}, {2, -2}, {2, 0}, {0, 0}, {0, 2}, {-2, 2}}},
      {"L shape, turned the other way", {{-2, 2}, {0, 2}, {0, 0}, {2, 0}, {2, -2}, {-2, -2}}},
  };
  for (const Case& c : cases) {
    // The opening bracket makes the length 1, so a longer string means a vertex is already in and
    // a comma is due.
    std::string vertices = "[";
    for (const Vector2& p : c.floor)
      vertices += (vertices.size() > 1 ? ", [" : "[") + std::to_string(p.x) + ", 0, " + std::to_string(p.y) + "]";
    auto world = tracking::World::Parse(RoomWithFloor(vertices + "]"), "w");
    ASSERT_TRUE(world) << world.error;
    tracking::SimulatedTrackingService service(*world.world);
    render::WorldCameraImage image(service);
    ASSERT_FALSE(image.items().empty());
    const engine::Mesh& ground = *image.items().back().mesh;  // the ground comes last
    // The floor is at y = 0, so a vertex at or above it would mean another item had come last and
    // the coverage checks below would test the wrong mesh.
    for (const Vector3& v : ground.vertices) ASSERT_LT(v.y, 0.0f) << c.name << ": the last item is the ground";
    int inside = 0, outside = 0;
    // Points off the floor's edges, over it and a metre around it, and far out.
    for (float x = -2.97f; x < 3.0f; x += 0.1f)
      for (float z = -2.97f; z < 3.0f; z += 0.1f) {
        // The .03 and .07 offsets keep samples about 2 cm or more from the floor's edges, where
        // InTriangle would count a shared border as covered.
        const Vector2 p{x, z};
        if (InPolygon(p, c.floor)) {
          ++inside;
          EXPECT_FALSE(Covers(ground, p)) << c.name << ": ground under the floor at " << x << ", " << z;
        } else {
          ++outside;
          EXPECT_TRUE(Covers(ground, p)) << c.name << ": no ground outside at " << x << ", " << z;
        }
      }
    EXPECT_TRUE(Covers(ground, {50, -50})) << c.name;
    // Shows that both branches really ran; a misread outline could otherwise leave one expectation
    // untested.
    EXPECT_GT(inside, 100) << c.name;
    EXPECT_GT(outside, 100) << c.name;
  }
}

TEST(WorldCameraImage, TheSkyIsTheBackgroundSeenThroughTheWindow) {
  REQUIRE_RENDERER(renderer);
  auto world = tracking::World::Load(std::string(HALVORN_SOURCE_DIR) + "/assets/worlds/room.json");
  ASSERT_TRUE(world) << world.error;
  tracking::SimulatedTrackingService service(*world.world);
  render::WorldCameraImage image(service);
  engine::Runtime rt;
  rt.screen().width = 108;
  rt.screen().height = 234;
  // From the south of the room, up through the north window (sill 0.9 m,
  // head 2.1 m): sky above the outside ground's horizon.
  const Vector3 eye{-0.3f, 1.4f, -1.2f};
  // The target lies in the north wall's plane at 1.6 m, between sill and head, so the view tilts
  // slightly upwards.
  service.SetCameraPose(eye, engine::Quaternion::LookRotation(Vector3{0.3f, 1.6f, 1.6f} - eye));
  // Captures by reference, so each call sees the session as it then stands. The image is detached
  // after the capture because the renderer was given a pointer to a local of this test.
  const auto skyShare = [&] {
    renderer->renderer().SetCameraImage(&image);
    auto picture = renderer->Capture(rt, 1.0f);
    renderer->renderer().SetCameraImage(nullptr);
    int sky = 0;
    for (int y = 0; y < picture->height(); ++y)
      for (int x = 0; x < picture->width(); ++x)
        sky += render_test::Near(render_test::PixelAt(*picture, x, y), {128, 156, 181}, 4);
    return static_cast<float>(sky) / static_cast<float>(picture->width() * picture->height());
  };
  EXPECT_EQ(skyShare(), 0.0f) << "no picture before the session runs";
  service.SetPermissionGranted(tracking::kCameraPermission, true);
  service.SelectEngine(tracking::EngineKind::Vendor);
  ASSERT_EQ(service.CreateSession(), tracking::SessionFailure::None);
  ASSERT_EQ(service.ResumeSession(), tracking::SessionFailure::None);
  // Pose and screen are unchanged since the first call, so the running session accounts for the
  // difference. Of 108 x 234 = 25272 pixels, the bounds allow roughly 1264 to 15163.
  const float share = skyShare();
  EXPECT_GT(share, 0.05f) << "the sky shows through the window";
  EXPECT_LT(share, 0.6f) << "the walls around the window hide it";
}
