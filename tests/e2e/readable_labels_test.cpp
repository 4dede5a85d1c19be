// Every segment's label reads the right way round from where the phone is,
// whichever way the room was walked: measured clockwise and anticlockwise
// by scenario on scene Main, each label in view is checked as the renderer
// draws it (the text quad's x axis must run to the screen's right, its y
// axis up, its face towards the camera), and with a headless OpenGL ES
// device the screens are drawn to PNG files as a user sees them. With the
// reticle on the run's first corner the closing hint is on screen, and the
// closed room's area shows after closing.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "e2e/MainOnPhone.h"
#include "engine/Camera.h"
#include "engine/Runtime.h"
#include "engine/TextMesh.h"
#include "measure/ClosingHint.h"
#include "measure/GosManager.h"
#include "model/Global.h"
#include "model/Line.h"
#include "render/OffscreenRenderer.h"
#include "render/Renderer.h"
#include "render/WorldCameraImage.h"
#include "scenario/ScenarioDriver.h"

namespace fs = std::filesystem;
using engine::Vector3;
using Halvorn::Global;

namespace {

struct Corner {
  const char* look;  // the look step that puts the reticle on it
};
const char* kSW = R"({ "look": { "from": [-1.422, 1.4, -1.138], "at": [-2, 0, -1.6], "seconds": 0.3 } })";
const char* kSE = R"({ "look": { "from": [1.422, 1.4, -1.138], "at": [2, 0, -1.6], "seconds": 0.3 } })";
const char* kNE = R"({ "look": { "from": [1.422, 1.4, 1.138], "at": [2, 0, 1.6], "seconds": 0.3 } })";
const char* kNW = R"({ "look": { "from": [-1.422, 1.4, 1.138], "at": [-2, 0, 1.6], "seconds": 0.3 } })";
const char* kBackAtSW = R"({ "look": { "from": [-1.422, 1.4, -1.138], "at": [-1.98, 0, -1.58], "seconds": 0.3 } })";

// From the middle of the room towards each wall, and from two corners.
const char* kViews[] = {
    R"({ "look": { "from": [0, 1.5, 0.3], "at": [0, 0.2, -1.6], "seconds": 0.2 } })",
    R"({ "look": { "from": [0, 1.5, -0.3], "at": [0, 0.2, 1.6], "seconds": 0.2 } })",
    R"({ "look": { "from": [-0.5, 1.5, 0], "at": [2, 0.2, 0], "seconds": 0.2 } })",
    R"({ "look": { "from": [0.5, 1.5, 0], "at": [-2, 0.2, 0], "seconds": 0.2 } })",
    R"({ "look": { "from": [-0.8, 1.6, 0.6], "at": [1.2, 0, -1.0], "seconds": 0.2 } })",
    R"({ "look": { "from": [0.8, 1.6, -0.6], "at": [-1.2, 0, 1.0], "seconds": 0.2 } })"};

// The renderer that draws the pictures is declared after the scene, so it
// goes first.
class ReadableLabels : public testing::TestWithParam<bool>, protected MainOnPhone {
 protected:
  std::unique_ptr<render::OffscreenRenderer> shooter;
  std::unique_ptr<render::WorldCameraImage> cameraImage;
  fs::path shots;

  void SetUp() override {
    ASSERT_NE(driver, nullptr);
    std::string why;
    shooter = render::OffscreenRenderer::Create(why);
    if (shooter) {
      cameraImage = std::make_unique<render::WorldCameraImage>(*service);
      shooter->renderer().SetCameraImage(cameraImage.get());
      shots = fs::path(testing::TempDir()) / ("readable-labels-" + std::to_string(::getpid()));
      fs::create_directories(shots);
    } else {
      std::cout << "no headless OpenGL ES (" << why << "): labels checked, no pictures drawn\n";
    }
  }

  void Shoot(const std::string& name) {
    if (!shooter) return;
    std::string problem;
    const fs::path file = shots / (name + ".png");
    EXPECT_TRUE(shooter->Shoot(rt, 0.5f, file.string(), problem)) << problem;
    std::cout << "picture " << file.string() << "\n";
  }

  // Labels in front of the camera and on the screen, each checked and
  // counted in `seen` by its segment's index.
  void CheckLabelsInView(const std::string& view, std::set<int>& seen) {
    const engine::Camera* camera = engine::Camera::main();
    for (int i = 0; i < Global::linesManager.Count(); ++i) {
      const Line* line = Global::linesManager.Get(i);
      if (!line->text3D) continue;
      const engine::Transform* label = line->text3D->transform();
      const Vector3 at = camera->WorldToScreenPoint(label->position());
      if (at.z <= 0.1f || at.x < 0 || at.x > 1080 || at.y < 0 || at.y > 2340) continue;
      seen.insert(i);
      const Vector3 right = camera->WorldToScreenPoint(label->position() + label->right() * 0.05f);
      const Vector3 up = camera->WorldToScreenPoint(label->position() + label->up() * 0.05f);
      const std::string what = view + ": " + line->text3D->GetComponent<engine::TextMesh>()->text;
      EXPECT_GT(right.x - at.x, 2.0f * std::abs(right.y - at.y)) << what << " reads towards the screen's right";
      EXPECT_GT(up.y - at.y, 2.0f * std::abs(up.x - at.x)) << what << " stands upright";
      // The quad's readable face is its -z side.
      const Vector3 towardsEye = camera->transform()->position() - label->position();
      EXPECT_LT(Vector3::Dot(label->forward(), towardsEye), 0.0f) << what << " is seen from the front";
    }
  }
};

TEST_P(ReadableLabels, EveryLabelInViewReadsTheRightWayRound) {
  const bool clockwise = GetParam();
  const std::string walk = clockwise ? "clockwise" : "anticlockwise";
  const std::string tap = R"({ "tap": [540, 1600] })";
  std::string steps = R"({ "look": { "from": [0, 1.4, -0.6], "at": [0, 0, 0.4], "seconds": 0.5 } },
                         { "expectText": "工具", "within": 8 }, { "wait": 0.6 })";
  for (const char* corner : clockwise ? std::vector<const char*>{kSW, kNW, kNE, kSE}
                                      : std::vector<const char*>{kSW, kSE, kNE, kNW})
    steps += std::string(",") + corner + "," + tap;
  steps += std::string(",") + kBackAtSW + R"(, { "wait": 0.2 })";
  PlayThrough(steps);

  // On the first corner: the hint says how to close the room.
  ASSERT_NE(scene.gosManager->closingHint, nullptr);
  EXPECT_TRUE(scene.gosManager->closingHint->closing());
  EXPECT_TRUE(scene.gosManager->closingHint->hint->activeInHierarchy());
  EXPECT_NE(driver->VisibleTexts().count(ClosingHint::kHint), 0u);
  Shoot(walk + "-closing");

  // The clockwise room is closed with OK, the other with a tap; either way
  // the room's area shows for a moment.
  PlayThrough(clockwise ? R"({ "press": "OkButton" }, { "wait": 0.7 })" : R"({ "tap": [540, 1600] }, { "wait": 0.7 })");
  ASSERT_EQ(Global::linesManager.Count(), 4);
  EXPECT_FALSE(scene.gosManager->closingHint->closing());
  EXPECT_NE(driver->VisibleTexts().count(ClosingHint::AreaText(12.8f)), 0u) << "the closed room's area is on screen";
  std::set<int> seen;
  for (size_t v = 0; v < std::size(kViews); ++v) {
    PlayThrough(std::string(kViews[v]) + R"(, { "wait": 0.1 })");
    CheckLabelsInView(walk + " view " + std::to_string(v), seen);
    Shoot(walk + "-view-" + std::to_string(v));
  }
  EXPECT_EQ(seen.size(), 4u) << "every label is checked in some view";
}

// A run ended with OK away from its first corner is legitimate: it stays
// open, with no closing hint on the way and no area after it.
TEST_P(ReadableLabels, ARunEndedAwayFromItsFirstCornerStaysOpen) {
  const bool clockwise = GetParam();
  std::string steps = R"({ "look": { "from": [0, 1.4, -0.6], "at": [0, 0, 0.4], "seconds": 0.5 } },
                         { "expectText": "工具", "within": 8 }, { "wait": 0.6 })";
  for (const char* corner : clockwise ? std::vector<const char*>{kSW, kNW, kNE} : std::vector<const char*>{kSW, kSE, kNE})
    steps += std::string(",") + corner + R"(, { "tap": [540, 1600] })";
  steps += std::string(",") + (clockwise ? kSE : kNW) + R"(, { "wait": 0.2 })";
  PlayThrough(steps);
  EXPECT_FALSE(scene.gosManager->closingHint->closing()) << "the reticle is not on the first corner";
  EXPECT_EQ(driver->VisibleTexts().count(ClosingHint::kHint), 0u);

  PlayThrough(R"({ "press": "OkButton" }, { "wait": 0.5 })");
  ASSERT_EQ(Global::linesManager.Count(), 3) << "OK ends the run at the reticle";
  const Vector3 first = Global::linesManager.Get(0)->GetStart(), last = Global::linesManager.Get(2)->GetEnd();
  EXPECT_GT(Vector3::Distance(first, last), 3.0f) << "the run is left open";
  for (const std::string& text : driver->VisibleTexts())
    EXPECT_EQ(text.find("面积"), std::string::npos) << "no area for an open run: " << text;
}

// The live length next to the reticle keeps a readable size from 4 m away;
// close up it keeps its own size.
TEST_P(ReadableLabels, TheLiveLengthStaysReadableFromAcrossTheRoom) {
  PlayThrough(R"({ "look": { "from": [0, 1.4, -0.6], "at": [0, 0, 0.4], "seconds": 0.5 } },
          { "expectText": "工具", "within": 8 }, { "wait": 0.6 },
          { "look": { "from": [-1.8, 1.4, -0.8], "at": [-1.8, 0, -1.5], "seconds": 0.3 } }, { "tap": [540, 1600] })");
  struct View {
    const char* look;
    float minPixels, maxPixels;
  };
  const View views[] = {
      {R"({ "look": { "from": [-1.8, 1.5, 1.5], "at": [1.8, 0, -1.5], "seconds": 0.3 } })", Line::kLiveLabelMinPixels, 80},
      {R"({ "look": { "from": [1.2, 1.4, -1.2], "at": [1.8, 0, -1.5], "seconds": 0.3 } })", 56, 1000}};
  const engine::Camera* camera = engine::Camera::main();
  for (const View& view : views) {
    PlayThrough(std::string(view.look) + R"(, { "wait": 0.1 })");
    ASSERT_NE(scene.gosManager->line, nullptr);
    const engine::GameObject* label = scene.gosManager->line->text3D;
    ASSERT_NE(label, nullptr);
    const engine::Transform* t = label->transform();
    const float height = label->GetComponent<engine::TextMesh>()->LineHeight() * t->lossyScale().y;
    const Vector3 bottom = camera->WorldToScreenPoint(t->position());
    const Vector3 top = camera->WorldToScreenPoint(t->position() + t->up() * height);
    const float distance = Vector3::Distance(camera->transform()->position(), t->position());
    EXPECT_GE(top.y - bottom.y, view.minPixels - 0.5f) << "at " << distance << " m";
    EXPECT_LE(top.y - bottom.y, view.maxPixels) << "at " << distance << " m";
    Shoot(std::string("live-length-") + std::to_string(static_cast<int>(distance)) + "m");
  }
  EXPECT_GT(Vector3::Distance(camera->transform()->position(), scene.gosManager->line->GetEnd()), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Walks, ReadableLabels, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Clockwise" : "Anticlockwise"; });

}  // namespace
