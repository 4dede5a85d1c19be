// The layout screen's 3D view of the default room (the demo's room in Wuhan),
// as the user sees it when it opens: at every hour the
// walls, the floor and the openings stay told apart. Each visible surface
// is found by casting the camera's rays into the model (a wall's face, its
// top, a door leaf, a pane; where no piece is hit, the floor or the ground
// behind), and every two surfaces that meet on the screen must differ in
// colour by a clear margin, not only make a non-blank picture.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "LayoutFileInput.h"
#include "Plugins.h"
#include "device/LocalClock.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Physics.h"
#include "engine/Runtime.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "layout/CameraRotateAround.h"
#include "layout/Layout.h"
#include "layout/LayoutDraw3D.h"
#include "model/Global.h"
#include "model/LinesManager.h"
#include "render/OffscreenRenderer.h"
#include "scenes/LayoutTemplate.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace {

using engine::Vector2;
using engine::Vector3;

const std::string kDefaultRoom = std::string(HALVORN_SOURCE_DIR) + "/tests/e2e/default-room.yxml";
constexpr int kWidth = 1080, kHeight = 2340;  // the phone's screen, pictured at half size
constexpr int kStep = 12;  // screen pixels between sampled rays

render::OffscreenRenderer* Renderer(std::string& why) {
  static std::string reason;
  static std::unique_ptr<render::OffscreenRenderer> shared = render::OffscreenRenderer::Create(reason);
  why = reason;
  return shared.get();
}

// What a screen pixel shows: a piece of the model with the face it turns
// to the camera (material and normal rounded to a tenth), or the floor, the
// ground or the sky where no piece is hit.
std::string SurfaceAt(const engine::Camera& camera, Vector2 pixel, float floorY, float roomHalfX, float roomHalfZ,
                      Vector3 roomCentre) {
  const engine::Ray ray = camera.ScreenPointToRay(pixel);
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(ray, hit, 1000.0f, 1 << engine::LayerMask::Model)) {
    const auto* renderer = hit.transform()->gameObject()->GetComponent<engine::MeshRenderer>();
    const std::string material = renderer && renderer->sharedMaterial ? renderer->sharedMaterial->name : "?";
    std::ostringstream key;
    key << material << " " << std::lround(hit.normal.x * 10) << "," << std::lround(hit.normal.y * 10) << ","
        << std::lround(hit.normal.z * 10);
    return key.str();
  }
  if (ray.direction.y >= -1e-4f) return "sky";
  const float t = (floorY - ray.origin.y) / ray.direction.y;
  const Vector3 p = ray.origin + ray.direction * t;
  // The floor's rectangle in the model root's frame (the root is turned).
  const engine::Transform* root = camera.transform()->parent();
  const Vector3 local = root->InverseTransformPoint(p) - roomCentre;
  return std::fabs(local.x) < roomHalfX && std::fabs(local.z) < roomHalfZ ? "floor" : "ground";
}

// Opens the layout screen with the collection's segments on the phone's
// screen and turns it to the 3D view, the sun at `place`'s longitude and
// latitude when given. Null, a failure of the test, when no 3D camera shows.
LayoutDraw3D* Open3D(engine::Runtime& rt, const cli::LayoutFileInput* place) {
  rt.screen().width = kWidth;
  rt.screen().height = kHeight;
  cli::RegisterPlanRenderer();
  engine::GameObject* canvas = ui::CreateCanvas("Canvas");
  engine::GameObject* screen = ui::OpenScreen(scenes::LayoutTemplate(), *canvas->GetComponent<ui::Canvas>());
  if (!screen) {
    ADD_FAILURE() << "the layout screen did not open";
    return nullptr;
  }
  Layout* view = screen->GetComponent<Layout>();
  LayoutDraw3D* builder = view->layoutDraw3D;
  rt.RunFrames(1);
  if (place) builder->Set(place->header.longitude, place->header.latitude);
  view->On3D();
  rt.RunFrames(1);
  if (!builder->localCamera) {
    ADD_FAILURE() << "the 3D view has no camera";
    return nullptr;
  }
  return builder;
}

struct Surface {
  double r = 0, g = 0, b = 0;
  int n = 0;
};

class View3D : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    renderer_ = Renderer(why);
    if (!renderer_) GTEST_SKIP() << "no headless OpenGL ES: " << why;
    ASSERT_TRUE(device::LocalClock::SetFixedZone("Asia/Shanghai"));
  }
  void TearDown() override {
    Halvorn::Global::linesManager.Clear();
    Halvorn::Global::northAngle = 0.0f;
    device::LocalClock::SetFixedNow(std::nullopt);
    device::LocalClock::SetFixedZone(std::nullopt);
  }
  render::OffscreenRenderer* renderer_ = nullptr;
};

TEST_F(View3D, WallsFloorAndOpeningsStayDistinctAtEveryHour) {
  std::string error;
  std::optional<cli::LayoutFileInput> layout = cli::LayoutFileInput::Read(kDefaultRoom, error);
  ASSERT_TRUE(layout) << error;
  using namespace std::chrono;
  struct Day {
    const char* name;
    sys_days date;
  };
  for (const Day day : {Day{"midsummer", sys_days{year{2026} / 6 / 21}}, Day{"midwinter", sys_days{year{2026} / 12 / 22}}}) {
    // The layout is opened from the start screen that morning, as a user would.
    device::LocalClock::SetFixedNow(day.date + hours{1});
    engine::Runtime rt;
    const Halvorn::SegmentScope collection = layout->FillCollection();
    LayoutDraw3D* builder = Open3D(rt, &*layout);
    ASSERT_NE(builder, nullptr);
    const engine::Camera* camera = builder->localCamera->GetComponent<engine::Camera>();

    // It opens seen from above the room's south side, not from straight
    // above like the 2D plan.
    EXPECT_NEAR(builder->localCamera->eulerAngles_y, LayoutDraw3D::kOpeningPitch, 0.01f);
    EXPECT_NEAR(std::remainder(builder->localCamera->eulerAngles_x, 360.0f), 0.0f, 0.01f);

    // The room's floor, from the builder's floor polygon bounds.
    engine::Transform* root = builder->parent;
    float halfX = 0, halfZ = 0;
    Vector3 centre;
    {
      Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
      for (int i = 0; i < Halvorn::Global::linesManager.Count(); ++i) {
        const Line* line = Halvorn::Global::linesManager.Get(i);
        for (Vector3 p : {line->GetStart(), line->GetEnd()}) {
          p = p + builder->offset;
          lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
          hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
        }
      }
      centre = (lo + hi) * 0.5f;
      // The floor reaches the measured line, the walls' inner face.
      halfX = (hi.x - lo.x) * 0.5f - 0.01f;
      halfZ = (hi.z - lo.z) * 0.5f - 0.01f;
    }

    for (const char* hour : {"09:00", "12:00", "15:00", "18:30"}) {
      SCOPED_TRACE(std::string(day.name) + " " + hour);
      // Wait for the sun clock to show the hour (it steps every 0.15 s).
      for (int frame = 0; frame < 60 * 12 && builder->sunShineAnalyzeText->text != hour; ++frame) rt.RunFrames(1);
      ASSERT_EQ(builder->sunShineAnalyzeText->text, hour);
      builder->CancelInvoke("SunLightMonitor");  // hold the sun there for the picture
      const auto image = renderer_->Capture(rt, 0.5f);
      ASSERT_TRUE(image);
      const float sx = static_cast<float>(image->width()) / static_cast<float>(camera->pixelWidth());
      const float sy = static_cast<float>(image->height()) / static_cast<float>(camera->pixelHeight());

      const float floorY = root->position().y + 0.002f;
      // Sample the picture between the header and the button bar.
      const int cols = kWidth / kStep, rows = kHeight / kStep;
      const int first = 180 / kStep, last = rows - 240 / kStep;
      std::vector<std::string> kinds(static_cast<size_t>(cols * rows));
      std::vector<Vector3> colours(kinds.size());
      std::map<std::string, Surface> surfaces;
      for (int j = first; j < last; ++j)
        for (int i = 0; i < cols; ++i) {
          const Vector2 pixel{(static_cast<float>(i) + 0.5f) * kStep, (static_cast<float>(j) + 0.5f) * kStep};
          std::string kind = SurfaceAt(*camera, pixel, floorY, halfX, halfZ, centre);
          const engine::Color c = image->GetPixel(static_cast<int>(pixel.x * sx), static_cast<int>(pixel.y * sy));
          Surface& s = surfaces[kind];
          s.r += c.r, s.g += c.g, s.b += c.b, ++s.n;
          kinds[static_cast<size_t>(j * cols + i)] = std::move(kind);
          colours[static_cast<size_t>(j * cols + i)] = {c.r, c.g, c.b};
        }
      // Every surface the user sees: walls' faces, the floor, the door and
      // the window.
      int wallFaces = 0;
      for (const auto& [kind, s] : surfaces)
        if (kind.rfind("Wall ", 0) == 0 && kind.find(",0,") != std::string::npos && s.n >= 30) ++wallFaces;
      EXPECT_GE(wallFaces, 2) << "two or more upright wall faces in view";
      EXPECT_GE(surfaces["floor"].n, 100);

      // Where two surfaces meet on the screen, a sample a step inside each
      // (clear of the antialiased edge) differs from the other by more than
      // 0.03 in its most different channel (8 of 255; the closest pair, two
      // walls the afternoon sun strikes alike, is near that, most pairs are
      // several times it), on average along their common edge. A flat grey
      // model, or walls lost against the ground, fails.
      struct Edge {
        double sum = 0;
        int n = 0;
      };
      std::map<std::pair<std::string, std::string>, Edge> edges;
      const auto kindAt = [&](int i, int j) -> const std::string& { return kinds[static_cast<size_t>(j * cols + i)]; };
      const auto colourAt = [&](int i, int j) { return colours[static_cast<size_t>(j * cols + i)]; };
      for (int j = first + 1; j < last - 2; ++j)
        for (int i = 1; i + 2 < cols; ++i)
          for (const auto [di, dj] : {std::pair{1, 0}, std::pair{0, 1}}) {
            const std::string& a = kindAt(i, j);
            const std::string& b = kindAt(i + di, j + dj);
            if (a == b || a == "sky" || b == "sky") continue;
            if (kindAt(i - di, j - dj) != a || kindAt(i + 2 * di, j + 2 * dj) != b) continue;
            const Vector3 d = colourAt(i - di, j - dj) - colourAt(i + 2 * di, j + 2 * dj);
            Edge& e = edges[std::minmax(a, b)];
            e.sum += std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
            ++e.n;
          }
      int measured = 0;
      std::map<std::string, int> openingEdges;  // the door leaf's and the panes' measured edges
      for (const auto& [pair, e] : edges) {
        if (e.n < 6) continue;  // a corner's tip, not an edge
        ++measured;
        for (const char* opening : {"SingleDoor ", "Glass "})
          if (pair.first.rfind(opening, 0) == 0 || pair.second.rfind(opening, 0) == 0) ++openingEdges[opening];
        EXPECT_GT(e.sum / e.n, 0.03) << pair.first << " beside " << pair.second << " along " << e.n << " samples";
      }
      EXPECT_GE(measured, 4) << "several surfaces meet on the screen";
      EXPECT_GE(openingEdges["SingleDoor "], 1) << "the door leaf is told from what it stands in";
      EXPECT_GE(openingEdges["Glass "], 1) << "the window's panes are told from what they stand in";
      builder->InvokeRepeating("SunLightMonitor", 0.0f, LayoutDraw3D::kSunStepSeconds,
                               [builder] { builder->SunLightMonitor(); });
    }
  }
}

// Turned all the way round, at the lowest and the highest tilt, every
// vertex of the model stays in the picture between the header and the
// button bar: a wide model on a tall screen is not cut off at its sides.
TEST(View3DFraming, TheWholeModelStaysInThePictureWhateverTheOrbit) {
  std::string error;
  std::optional<cli::LayoutFileInput> layout = cli::LayoutFileInput::Read(kDefaultRoom, error);
  ASSERT_TRUE(layout) << error;
  engine::Runtime rt;
  const Halvorn::SegmentScope collection = layout->FillCollection();
  LayoutDraw3D* builder = Open3D(rt, nullptr);
  ASSERT_NE(builder, nullptr);
  const engine::Camera* camera = builder->localCamera->GetComponent<engine::Camera>();

  const auto drag = [&](Vector2 by) {
    const Vector2 from{540, 1200};
    rt.input().InjectTouchDown(0, from);
    rt.RunFrames(1);
    for (int i = 1; i <= 10; ++i) {
      rt.input().InjectTouchMove(0, from + by * (static_cast<float>(i) / 10.0f));
      rt.RunFrames(1);
    }
    rt.input().InjectTouchUp(0);
    rt.RunFrames(1);
  };
  const auto checkFramed = [&](const std::string& view) {
    int corners = 0;  // mesh vertices, each checked
    for (auto* filter : builder->parent->gameObject()->GetComponentsInChildren<engine::MeshFilter>()) {
      if (filter->gameObject()->layer() != engine::LayerMask::Model || !filter->mesh) continue;
      for (const Vector3& local : filter->mesh->vertices) {
        const Vector3 p = camera->WorldToScreenPoint(filter->transform()->TransformPoint(local));
        ++corners;
        ASSERT_GT(p.z, 0.0f) << view;
        EXPECT_TRUE(p.x >= 0 && p.x <= kWidth && p.y >= 180 && p.y <= kHeight - 240)
            << view << ": " << filter->gameObject()->name() << " vertex at " << p.x << ", " << p.y;
        if (HasFailure()) return;
      }
    }
    EXPECT_GT(corners, 100) << view << ": the walls, posts, door and window";
  };
  checkFramed("as opened");
  for (const float dy : {600.0f, -2000.0f}) {  // down to the lowest tilt, then up to the highest
    drag({0, dy});
    for (int turn = 0; turn < 8; ++turn) {
      drag({225, 0});  // about 45 degrees at this distance
      checkFramed("pitch " + std::to_string(builder->localCamera->eulerAngles_y) + " yaw " +
                  std::to_string(builder->localCamera->eulerAngles_x));
    }
  }
  Halvorn::Global::linesManager.Clear();
  Halvorn::Global::northAngle = 0.0f;
}

}  // namespace
