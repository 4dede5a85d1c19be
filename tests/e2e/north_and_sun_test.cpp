// North on the simulated phone, end to end: the compass turns with the
// phone, so the north angle is a property of the room; the 2D plan's north
// arrow and the 3D view's sun agree with that north.

#include <gtest/gtest.h>

#include <unistd.h>
#include <tiny_gltf.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <memory>
#include <string>

#include "Demo.h"
#include "ModelCommand.h"
#include "Plugins.h"
#include "bridge/Registry.h"
#include "device/LocalClock.h"
#include "device/SimulatedPhone.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "layout/Layout.h"
#include "layout/LayoutDraw2D.h"
#include "layout/LayoutDraw3D.h"
#include "layout2d/LayoutDraw2D.h"
#include "layout2d/PlanMarks.h"
#include "model/Global.h"
#include "scenario/ScenarioDriver.h"
#include "scenario/SimulatedPhoneSetup.h"
#include "scenes/MainScene.h"
#include "storage/FileManager.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/World.h"

using engine::Quaternion;
using engine::Vector3;
using Halvorn::Global;

namespace {

namespace fs = std::filesystem;

// A path in the test folder that no other process uses: other builds on the
// machine run the same tests side by side.
fs::path Scratch(const std::string& name) {
  return fs::path(testing::TempDir()) / (std::to_string(::getpid()) + "-" + name);
}

using namespace std::chrono;

const std::string kRoomFile = std::string(HALVORN_SOURCE_DIR) + "/assets/worlds/room.json";

tracking::World Room(float trueHeading) {
  tracking::WorldLoadResult loaded = tracking::World::Load(kRoomFile);
  EXPECT_TRUE(loaded) << loaded.error;
  tracking::World world = *loaded.world;
  world.trueHeading = trueHeading;
  return world;
}

// Difference of two angles in degrees, in (-180, 180].
float AngleDiff(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d <= -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// Angle between two horizontal directions (x, z), degrees.
float Between(Vector3 a, Vector3 b) {
  const float dot = a.x * b.x + a.z * b.z;
  const float len = std::hypot(a.x, a.z) * std::hypot(b.x, b.z);
  return std::acos(std::fmax(-1.0f, std::fmin(1.0f, dot / len))) * 180.0f / 3.1415927f;
}

// Scene Main on the simulated phone in the demo room with the given heading.
struct Phone {
  engine::Runtime rt;
  device::SimulatedPhone phone{rt};
  std::unique_ptr<tracking::SimulatedTrackingService> service;
  std::unique_ptr<scenario::ScenarioDriver> driver;
  fs::path album = Scratch("north-and-sun-album");

  explicit Phone(const tracking::World& world) {
    Global::Reset();
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    service = std::make_unique<tracking::SimulatedTrackingService>(world);
    tracking::TrackingService::SetCurrent(service.get());
    scenario::ApplyWorld(world, phone);
    cli::RegisterPlugins(phone.flash(), album);
    scenes::BuildMainScene(world.fieldOfView);
    driver = std::make_unique<scenario::ScenarioDriver>(rt, service.get(), &phone.device());
  }
  ~Phone() {
    while (!rt.roots().empty()) rt.DestroyImmediate(rt.roots().back());
    tracking::TrackingService::SetCurrent(nullptr);
    Global::Reset();
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
  }

  void Play(const std::string& steps) {
    auto play = scenario::Scenario::Parse(R"({"steps": [)" + steps + "]}", "steps.json");
    ASSERT_TRUE(play) << play.error;
    const scenario::RunResult r = driver->Run(*play.scenario);
    ASSERT_TRUE(r.ok) << r.error;
  }
  // Looks at the floor point from 0.7 m towards the room's middle and 1.4 m up.
  void LookAt(Vector3 p) {
    const Vector3 eye = p + Vector3{-p.x, 0, -p.z}.normalized() * 0.7f + Vector3{0, 1.4f, 0};
    service->SetCameraPose(eye, Quaternion::LookRotation(p - eye, Vector3::up()));
    driver->RunFor(0.2f);
  }
};

constexpr const char* kFindFloor =
    R"({"look": {"from": [0, 1.4, -0.6], "at": [0, 0, 0.4], "seconds": 0.5}}, {"expectText": "工具", "within": 8})";

}  // namespace

TEST(SimulatedCompass, ReadsTheWorldHeadingPlusThePhonesTurnAboutTheVertical) {
  struct Case {
    const char* what;
    Quaternion orientation;
    float heading;
  };
  const Case cases[] = {
      {"looking down along +z", Quaternion::Euler(60, 0, 0), 30},
      {"turned 90 clockwise", Quaternion::Euler(60, 90, 0), 120},
      {"turned 90 anticlockwise", Quaternion::Euler(60, -90, 0), 300},
      {"turned about the vertical and pitched", Quaternion::Euler(35, 200, 0), 230},
      {"upright, looking along -x", Quaternion::Euler(0, 270, 0), 300},
      {"top edge along +x, lying flat", Quaternion::Euler(90, 90, 0), 120},
  };
  engine::Runtime rt;
  device::SimulatedPhone phone(rt);
  phone.SetCompassHeadings(30, 30);
  Quaternion now;
  phone.simulatedCompass().SetTurnSource([&now] { return now; });
  phone.compass().SetEnabled(true);
  for (const Case& c : cases) {
    now = c.orientation;
    EXPECT_NEAR(AngleDiff(phone.compass().trueHeading(), c.heading), 0.0f, 1e-3f) << c.what;
    EXPECT_NEAR(AngleDiff(phone.compass().magneticHeading(), c.heading), 0.0f, 1e-3f) << c.what;
  }
}

TEST(NorthAngle, TurningInPlaceLeavesItUnchanged) {
  Phone p(Room(30));
  p.Play(kFindFloor);
  const Vector3 eye{0.3f, 1.4f, -0.2f};
  float first = 0.0f;
  for (int turn = 0; turn < 4; ++turn) {
    const float yaw = 10.0f + 90.0f * static_cast<float>(turn);
    p.service->SetCameraPose(eye, Quaternion::Euler(50, yaw, 3));
    p.driver->RunFor(0.1f);
    if (turn == 0) first = Global::northAngle;
    EXPECT_NEAR(AngleDiff(Global::northAngle, first), 0.0f, 1e-3f) << "turned to " << yaw;
    EXPECT_NEAR(AngleDiff(Global::northAngle, -30.0f), 0.0f, 1e-3f) << "turned to " << yaw;
  }
}

TEST(NorthAngle, TheDemoRoomSavesTheNorthOfItsWorldFile) {
  const fs::path root = Scratch("north-demo");
  fs::remove_all(root);
  ASSERT_TRUE(device::LocalClock::SetFixedZone("Asia/Shanghai"));
  device::LocalClock::SetFixedNow(sys_days{year{2019} / 5 / 14} + hours{1});
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  cli::DemoOptions options;
  options.data = (root / "data").string();
  options.album = (root / "album").string();
  std::ostringstream out, err;
  ASSERT_EQ(cli::RunDemo(options, out, err), 0) << err.str();
  device::LocalClock::SetFixedNow(std::nullopt);
  device::LocalClock::SetFixedZone(std::nullopt);
  engine::Log::SetStderrLevel(engine::LogLevel::Info);

  tracking::WorldLoadResult world = tracking::World::Load(kRoomFile);
  ASSERT_TRUE(world) << world.error;
  const float heading = world.world->trueHeading;
  std::optional<Header> header;
  for (const auto& e : fs::directory_iterator(root / "data"))
    if (e.path().extension() == ".yxml") header = FileManager::ParserXML(e.path().string());
  ASSERT_TRUE(header) << out.str();
  // The world file's heading is that of the room's +z; north lies that far
  // anticlockwise from +z, which is the angle the layout keeps.
  EXPECT_NEAR(AngleDiff(header->angle, -heading), 0.0f, 1e-3f)
      << "saved " << header->angle << ", world heading " << heading;
}

// At noon in the northern hemisphere the sun stands over the side of the
// model that the plan's north arrow calls south, and in the morning over its
// east side, whichever way the room's north lies.
class SunAndArrow : public ::testing::TestWithParam<float> {};

TEST_P(SunAndArrow, NoonSunStandsOverThePlansSouthSide) {
  ASSERT_TRUE(device::LocalClock::SetFixedZone("Asia/Shanghai"));
  device::LocalClock::SetFixedNow(sys_days{year{2019} / 12 / 21} + hours{1});  // 09:00 in Wuhan
  const float heading = GetParam();
  Phone p(Room(heading));

  // The plan renderer, as the app reaches it, kept at hand to read its arrow.
  layout2d::LayoutDraw2D* renderer = nullptr;
  bridge::Registry::Default()
      .Register<layout2d::LayoutDraw2D>(layout2d::LayoutDraw2D::kJavaClass,
                                        [&renderer, &p] {
                                          auto made = std::make_unique<layout2d::LayoutDraw2D>(p.album, nullptr);
                                          renderer = made.get();
                                          return made;
                                        })
      .Method("init", &layout2d::LayoutDraw2D::init)
      .Method("setMinTextSize", &layout2d::LayoutDraw2D::setMinTextSize)
      .Method("Set", &layout2d::LayoutDraw2D::Set)
      .Method("addPoint", &layout2d::LayoutDraw2D::addPoint)
      .Method("draw", &layout2d::LayoutDraw2D::draw)
      .Method("getBitmap", &layout2d::LayoutDraw2D::getBitmap)
      .Method("save", &layout2d::LayoutDraw2D::save)
      .Method("destroy", &layout2d::LayoutDraw2D::destroy);
  ::LayoutDraw2D::obj = bridge::JavaObject();  // made anew from the class above

  p.Play(kFindFloor);
  for (const Vector3& corner : {Vector3{-2, 0, -1.6f}, Vector3{2, 0, -1.6f}, Vector3{2, 0, 1.6f}}) {
    p.LookAt(corner);
    p.Play(R"({"tap": [540, 1600]})");
  }
  p.LookAt({-2, 0, 1.6f});
  p.Play(R"({"press": "OkButton"}, {"wait": 0.7}, {"press": "LayoutButton"}, {"expectText": "户型信息", "within": 1},
            {"type": {"into": "Inputs/Panel/Name", "text": "南"}},
            {"waitGone": "正在获取位置信息…", "within": 12}, {"press": "Inputs/Panel/OkButton"}, {"wait": 0.5})");
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->plan(), nullptr);

  // The arrow on the page (y down), as a direction of the plan: x to the
  // right, world z up the page.
  const layout2d::Vec2 page = layout2d::PlanMarks::NorthDirection(renderer->plan()->angle());
  const Vector3 north{static_cast<float>(page.x), 0, static_cast<float>(-page.y)};
  const Vector3 south = -north;
  const Vector3 east{north.z, 0, -north.x};  // a quarter turn clockwise seen from above
  // The plan's north is the world's: -heading from +z.
  const float r = -heading * 3.1415927f / 180.0f;
  EXPECT_LT(Between(north, {std::sin(r), 0, std::cos(r)}), 0.01f) << "heading " << heading;

  LayoutDraw3D* builder = nullptr;
  for (Layout* screen : p.rt.FindObjectsOfType<Layout>()) builder = screen->layoutDraw3D;
  ASSERT_NE(builder, nullptr);
  p.Play(R"({"press": "Layout3DButton"}, {"expectText": "08:00", "within": 4})");
  // The sun as seen from the model: in the model root's own frame, which is
  // the measured (world) frame shifted to the plan's centre.
  auto sunFromModel = [&] { return builder->parent->InverseTransformPoint(builder->sun->transform()->position()); };
  const Vector3 morning = sunFromModel();
  p.Play(R"({"expectText": "12:00", "within": 4})");
  const Vector3 noon = sunFromModel();

  EXPECT_GT(noon.y, 0.0f);
  EXPECT_LT(Between(noon, south), 15.0f) << "heading " << heading << ": noon sun not over the plan's south";
  EXPECT_LT(Between(morning, east), 60.0f) << "heading " << heading << ": morning sun not over the plan's east";
  EXPECT_GT(Between(morning, north), 90.0f) << "heading " << heading;

  bridge::Registry::Default().Unregister(layout2d::LayoutDraw2D::kJavaClass);
  ::LayoutDraw2D::obj = bridge::JavaObject();
  device::LocalClock::SetFixedNow(std::nullopt);
  device::LocalClock::SetFixedZone(std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Headings, SunAndArrow, ::testing::Values(0.0f, 30.0f, 90.0f, 200.0f, 315.0f),
                         [](const auto& info) { return "Heading" + std::to_string(static_cast<int>(info.param)); });

// halvorn model exports the model root with its turn and the sun beside it:
// in the root's own frame (the measured frame) the noon sun lies opposite
// the layout's north.
TEST(ModelCommandSun, NoonSunLiesOppositeTheLayoutsNorth) {
  std::ifstream in(std::string(HALVORN_SOURCE_DIR) + "/assets/layouts/every-tool.yxml", std::ios::binary);
  const std::string original{std::istreambuf_iterator<char>(in), {}};
  ASSERT_NE(original.find("angle=\"0\""), std::string::npos);
  for (const float angle : {0.0f, 120.0f, -75.0f}) {
    const fs::path layout = Scratch("north-sun.yxml");
    const fs::path gltf = Scratch("north-sun.gltf");
    std::string text = original;
    text.replace(text.find("angle=\"0\""), 9, "angle=\"" + std::to_string(angle) + "\"");
    std::ofstream(layout, std::ios::binary) << text;
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunModel({layout.string(), gltf.string(), "12:00", "2026-12-21", "Asia/Shanghai"}, out, err), 0)
        << err.str();

    tinygltf::TinyGLTF loader;
    tinygltf::Model m;
    std::string error, warning;
    ASSERT_TRUE(loader.LoadASCIIFromFile(&m, &error, &warning, gltf.string())) << error;
    const tinygltf::Node& root = m.nodes[m.scenes[0].nodes[0]];
    const tinygltf::Node& sun = m.nodes[m.scenes[0].nodes[1]];
    ASSERT_EQ(root.name, "Model");
    ASSERT_EQ(sun.name, "Sun");
    // Back into the engine's frame: glTF mirrors z.
    const Quaternion turn = root.rotation.size() == 4
                                ? Quaternion{static_cast<float>(-root.rotation[0]), static_cast<float>(-root.rotation[1]),
                                             static_cast<float>(root.rotation[2]), static_cast<float>(root.rotation[3])}
                                : Quaternion::identity();
    const Vector3 at{static_cast<float>(sun.translation[0]), static_cast<float>(sun.translation[1]),
                     static_cast<float>(-sun.translation[2])};
    const Vector3 seen = Quaternion::Inverse(turn) * at;
    const float r = (angle + 180.0f) * 3.1415927f / 180.0f;
    EXPECT_GT(seen.y, 0.0f) << angle;
    EXPECT_LT(Between(seen, {std::sin(r), 0, std::cos(r)}), 15.0f) << "north angle " << angle;
  }
}
