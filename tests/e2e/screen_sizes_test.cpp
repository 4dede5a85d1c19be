/*
 * Plays one scripted walk through the simulated app on a reference phone and again on another
 * screen size, then fails where a control shown on the reference is missing, cut off or too small
 * to touch on the other. Each walk sets up its own runtime, phone and tracking service, and at
 * each shot step it measures the controls instead of drawing a picture. The results are keyed by
 * shot name and then by control path, which is what lets two walks be compared. The current
 * tracking service is shared by the whole process, so walks run one after the other and a walk
 * that sets it clears it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Plugins.h"
#include "device/Settings.h"
#include "device/SimulatedPhone.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "scenario/Scenario.h"
#include "scenario/ScenarioDriver.h"
#include "scenario/SimulatedPhoneSetup.h"
#include "scenes/AppStart.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/TrackingService.h"
#include "tracking/World.h"
#include "ui/EventHandlers.h"
#include "ui/EventSystem.h"
#include "ui/Graphic.h"
#include "ui/RectMask2D.h"
#include "ui/RectTransform.h"
#include "ui/Selectable.h"
#include "ui/Text.h"

// The app on phones of every common size, portrait and landscape: on each
// screen of a walk through the app (measuring, tool menu, help, the name
// dialog, the 2D plan, a save dialog, the 3D view, the start list) every
// control the reference phone shows must lie wholly on the screen (a
// scrolled list: its viewport) and take touches on at least 44 points.
namespace {

namespace fs = std::filesystem;

// Sizes are in points and become pixels only in WalkThrough: 360 x 800 at 4.0 is a 1440 x 3200
// pixel screen. The name ends up in the test name and the data folder, so it must be unique and
// keep to letters, digits and underscores, as in x2_75.
struct ScreenCase {
  const char* name;
  int width, height;  // points (CSS pixels)
  float pixelsPerPoint;
};

// The reference phone first: the controls it shows are the ones every
// other screen must show whole.
const ScreenCase kReference{"reference_360x780_x3", 360, 780, 3.0f};
const ScreenCase kCases[] = {
    {"small_360x640_x2", 360, 640, 2.0f},       {"common_360x800_x2", 360, 800, 2.0f},
    {"tall_393x873_x2_75", 393, 873, 2.75f},    {"large_1440x3200_as_360x800_x4", 360, 800, 4.0f},
    {"tablet_800x1280_x2", 800, 1280, 2.0f},    {"landscape_800x360_x2", 800, 360, 2.0f},
    {"landscape_915x412_x3", 915, 412, 3.0f},
};

// Where a screen's controls are: the path of each control the screen shows
// -> its problems on this screen (empty when fine).
using ScreenReport = std::map<std::string, std::vector<std::string>>;

// Puts each parent's name in front while climbing, so the result reads root first, as in
// Root/Panel/Button. Siblings with equal names get equal paths; Inspect tells them apart.
std::string PathOf(const engine::GameObject& go) {
  std::string path = go.name();
  for (engine::Transform* t = go.transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

// Looks only at the object's own components. A control whose picture sits entirely on child
// objects counts as not drawn, and Inspect leaves it out.
bool Drawn(const engine::GameObject& go) {
  for (const auto& c : go.components())
    if (auto* g = dynamic_cast<const ui::Graphic*>(c.get()); g && g->isActiveAndEnabled() && g->drawnColor().a > 0.01f)
      return true;
  return false;
}

// A control: a button or field, or anything else that takes a tap.
bool TakesTaps(const engine::GameObject& go) {
  for (const auto& c : go.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (dynamic_cast<const ui::Selectable*>(c.get()) || dynamic_cast<const ui::IPointerClickHandler*>(c.get())) return true;
  }
  return false;
}

// Measures in pixels. A control gets an entry even when nothing is wrong with it, because the test
// reads a missing entry as "not shown".
ScreenReport Inspect(engine::Runtime& rt) {
  const engine::ScreenState& screen = rt.screen();
  const float ppp = screen.pixelsPerPoint;
  const ui::Rect whole(0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height));
  // Half a pixel of slack on each side absorbs rounding in the layout.
  const auto inside = [&](const ui::Rect& r) {
    return r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= whole.xMax() + 0.5f && r.yMax() <= whole.yMax() + 0.5f;
  };
  ScreenReport report;
  std::map<std::string, int> seen;
  for (ui::RectTransform* element : rt.FindObjectsOfType<ui::RectTransform>()) {
    engine::GameObject& go = *element->gameObject();
    if (!go.activeInHierarchy() || !TakesTaps(go) || !Drawn(go)) continue;
    const auto* rt2 = go.GetComponent<ui::RectTransform>();
    const ui::Rect r = rt2->screenRect();
    const ui::Rect visible = ui::RectMask2D::VisibleRect(go);
    if (visible.width <= 0.5f || visible.height <= 0.5f) continue;  // scrolled or clipped away
    // The number counts controls with the same path that passed the filters above: two rows become
    // List/Row#0 and List/Row#1. If only the second is shown on another screen it becomes #0
    // there, and #1 is the one reported missing.
    const std::string path = PathOf(go) + "#" + std::to_string(seen[PathOf(go)]++);
    std::vector<std::string>& problems = report[path];
    std::ostringstream where;
    where << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    // A control cut by a mask is judged by its visible part alone and skips the touch check: a row
    // 120 pixels high with 60 showing is half scrolled out, not too small.
    const bool clipped = visible.width < r.width - 0.5f || visible.height < r.height - 0.5f;
    if (!inside(clipped ? visible : r)) problems.push_back("not wholly on the screen " + where.str());
    if (!clipped) {
      // Cutting the touch area to the screen means that a part hanging over the edge does not
      // count towards the minimum size.
      const ui::Rect touch = ui::EventSystem::TouchRect(*rt2).Intersect(whole);
      const float least = ui::EventSystem::kMinTouchPoints * ppp - 0.5f;
      if (touch.width < least || touch.height < least)
        problems.push_back("touch target " + std::to_string(touch.width / ppp) + " x " +
                           std::to_string(touch.height / ppp) + " points " + where.str());
    }
  }
  return report;
}

// The walk: the steps of a person on the phone, in its pixels where they
// tap the camera view; "shot" marks a screen to inspect.
std::string Walk(int w, int h) {
  // The tap point scales with the screen: 1080 x 2340 gives (540, 1560). Multiplying before
  // dividing keeps the integer division from losing more than a fraction of a pixel.
  const std::string tap = "{\"tap\": [" + std::to_string(w / 2) + ", " + std::to_string(h * 2 / 3) + "]}";
  return R"({"steps": [
    {"wait": 0.3}, {"press": "MeasureButton", "ifShown": true}, {"wait": 0.3},
    {"look": {"from": [0, 1.4, -0.6], "at": [0, 0, 0.4], "seconds": 0.5}},
    {"expectText": "工具", "within": 8}, {"wait": 0.6}, {"shot": "measuring"},
    {"press": "ToolsButton"}, {"wait": 0.6}, {"shot": "tool-menu"},
    {"look": {"from": [-1.422, 1.4, -1.138], "at": [-2, 0, -1.6], "seconds": 0.5}}, )" + tap + R"(,
    {"look": {"from": [1.422, 1.4, -1.138], "at": [2, 0, -1.6], "seconds": 0.5}}, )" + tap + R"(,
    {"press": "OkButton"}, {"wait": 0.7}, {"shot": "one-wall"},
    {"press": "HelpButton"}, {"wait": 0.6}, {"shot": "help"}, {"press": "CloseButton", "ifShown": true}, {"wait": 0.6},
    {"press": "LayoutButton"}, {"expectText": "户型信息", "within": 1}, {"wait": 0.4}, {"shot": "name-dialog"},
    {"press": "Inputs/Panel/OkButton"}, {"wait": 0.5}, {"shot": "plan-2d"},
    {"press": "SaveButton"}, {"wait": 0.4}, {"shot": "save-dialog"}, {"press": "Dialog/Panel/OkButton"},
    {"press": "Layout3DButton"}, {"wait": 1.0}, {"shot": "view-3d"},
    {"press": "BackButton"}, {"wait": 0.5}, {"restart": "Start"}, {"wait": 0.5}, {"shot": "start"}
  ]})";
}

// shot name -> report, for one screen.
using WalkReport = std::map<std::string, ScreenReport>;

// Returns an empty report if the world fails to load. If the walk stops halfway, the shots taken
// up to then are still returned.
WalkReport WalkThrough(const ScreenCase& c, const fs::path& folder) {
  // The reference folder is used again by each test case in the same process, so data saved by the
  // previous walk has to go first.
  fs::remove_all(folder);
  // Rounds to whole pixels: 393 x 873 points at 2.75 is 1080.75 x 2400.75, which becomes 1081 x
  // 2401.
  const int w = static_cast<int>(std::lround(c.width * c.pixelsPerPoint));
  const int h = static_cast<int>(std::lround(c.height * c.pixelsPerPoint));
  tracking::WorldLoadResult world = tracking::World::Load(std::string(HALVORN_SOURCE_DIR) + "/assets/worlds/room.json");
  EXPECT_TRUE(world) << world.error;
  if (!world) return {};
  // The screen size goes into the world before ApplyWorld and the tracking service are given it.
  world.world->screenWidth = w;
  world.world->screenHeight = h;
  world.world->pixelsPerPoint = c.pixelsPerPoint;

  // Declared before the phone and the driver, which are built on it, so it is destroyed after
  // them.
  engine::Runtime rt;
  device::SimulatedPhone phone(rt);
  phone.SetPersistentDataPath(folder / "data");
  scenario::ApplyWorld(*world.world, phone);
  tracking::SimulatedTrackingService service(*world.world);
  tracking::TrackingService::SetCurrent(&service);
  cli::RegisterPlugins(phone.flash(), folder / "album");
  scenes::StartApp(rt, device::Settings{}, world.world->fieldOfView);

  WalkReport report;
  scenario::ScenarioDriver driver(rt, &service, &phone.device());
  driver.SetShotHandler([&](const std::string& name, std::string&) {
    report[name] = Inspect(rt);
    return true;
  });
  scenario::ScenarioLoadResult walk = scenario::Scenario::Parse(Walk(w, h), "walk");
  EXPECT_TRUE(walk) << walk.error;
  if (walk) {
    const scenario::RunResult result = driver.Run(*walk.scenario);
    EXPECT_TRUE(result.ok) << c.name << ": " << result.error;
  }
  while (!rt.roots().empty()) rt.DestroyImmediate(rt.roots().back());
  scenes::ResetAppState();
  // The service is a local variable, so the global pointer would dangle after the return.
  tracking::TrackingService::SetCurrent(nullptr);
  return report;
}

class ScreenSizes : public ::testing::TestWithParam<ScreenCase> {
 protected:
  // The process id keeps test processes running side by side from deleting each other's data.
  fs::path Folder(const char* name) const {
    return fs::path(testing::TempDir()) / ("screen-sizes-" + std::string(name) + "-" + std::to_string(::getpid()));
  }
  void SetUp() override { engine::Log::SetStderrLevel(engine::LogLevel::Error); }
  void TearDown() override { engine::Log::SetStderrLevel(engine::LogLevel::Info); }
};

// The comparison goes one way: a control that appears only on the other screen is not checked. A
// missing shot ends the test, while a missing or faulty control is recorded and the loop goes on.
TEST_P(ScreenSizes, EveryControlOfTheReferencePhoneIsWhollyOnScreenAndLargeEnoughToTouch) {
  const ScreenCase& c = GetParam();
  const WalkReport reference = WalkThrough(kReference, Folder(kReference.name));
  const WalkReport here = WalkThrough(c, Folder(c.name));
  ASSERT_FALSE(reference.empty());
  for (const auto& [shot, controls] : reference) {
    ASSERT_TRUE(here.count(shot)) << c.name << ": the walk never reached " << shot;
    const ScreenReport& now = here.at(shot);
    for (const auto& [path, problems] : controls) {
      // The message after << is evaluated only when the check fails, so front() is not called on
      // an empty list.
      EXPECT_TRUE(problems.empty()) << "on the reference phone, " << shot << ": " << path << ": " << problems.front();
      const auto it = now.find(path);
      if (it == now.end()) {
        ADD_FAILURE() << c.name << ", " << shot << ": " << path << " is not shown";
        continue;
      }
      for (const std::string& p : it->second) ADD_FAILURE() << c.name << ", " << shot << ": " << path << ": " << p;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenSizes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
