// A corner put in the wrong place and taken back with the undo button
// leaves no trace: the layout file is the same as that of a room measured
// without the slip. Both rooms are measured by scenario on scene Main.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Demo.h"
#include "Plugins.h"
#include "device/BannerAds.h"
#include "device/SimulatedPhone.h"
#include "engine/Runtime.h"
#include "model/Global.h"
#include "scenario/ScenarioDriver.h"
#include "scenario/SimulatedPhoneSetup.h"
#include "scenes/MainScene.h"
#include "storage/LayoutWriter.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/World.h"

using Halvorn::Global;

namespace {

const char* kCorner(int i) {
  static const char* corners[] = {
      R"({ "look": { "from": [-1.422, 1.4, -1.138], "at": [-2, 0, -1.6], "seconds": 0.3 } }, { "tap": [540, 1600] })",
      R"({ "look": { "from": [1.422, 1.4, -1.138], "at": [2, 0, -1.6], "seconds": 0.3 } }, { "tap": [540, 1600] })",
      R"({ "look": { "from": [1.422, 1.4, 1.138], "at": [2, 0, 1.6], "seconds": 0.3 } }, { "tap": [540, 1600] })",
      R"({ "look": { "from": [-1.422, 1.4, 1.138], "at": [-2, 0, 1.6], "seconds": 0.3 } }, { "tap": [540, 1600] })"};
  return corners[i];
}

// The reticle on the table top; the height is the floor's, so the tap puts
// a corner on the floor under the table, inside the room.
const char* kSlip =
    R"({ "look": { "from": [-0.6, 1.4, -0.2], "at": [-1.2, 0.75, -0.8], "seconds": 0.3 } }, { "tap": [540, 1600] },
       { "wait": 0.3 }, { "press": "UndoButton" }, { "wait": 0.2 })";

std::string Scenario(bool slip) {
  std::string steps = R"({ "look": { "from": [0, 1.4, -0.6], "at": [0, 0, 0.4], "seconds": 0.5 } },
                         { "expectText": "工具", "within": 8 }, { "wait": 0.6 })";
  for (int i = 0; i < 4; ++i) {
    steps += std::string(",") + kCorner(i);
    if (slip && i == 1) steps += std::string(",") + kSlip;
  }
  steps += R"(, { "look": { "from": [-1.422, 1.4, -1.138], "at": [-1.98, 0, -1.58], "seconds": 0.3 } },
              { "press": "OkButton" }, { "wait": 0.7 })";
  return R"({ "steps": [)" + steps + "] }";
}

// Measures the room on a fresh phone and returns its layout file's bytes.
std::string MeasuredLayout(bool slip, const std::filesystem::path& folder) {
  Global::Reset();
  engine::Runtime rt;
  device::SimulatedPhone phone{rt};
  auto world = tracking::World::Load(std::string(HALVORN_SOURCE_DIR) + "/assets/worlds/room.json");
  EXPECT_TRUE(world) << world.error;
  tracking::SimulatedTrackingService service(*world.world);
  tracking::TrackingService::SetCurrent(&service);
  scenario::ApplyWorld(*world.world, phone);
  cli::RegisterPlugins(phone.flash());
  BannerAds::UseSettings(cli::DemoSettings({}, device::Environment::FromMap({})));
  scenes::BuildMainScene(world.world->fieldOfView);
  scenario::ScenarioDriver driver(rt, &service, &phone.device());
  auto play = scenario::Scenario::Parse(Scenario(slip), slip ? "slip.json" : "clean.json");
  EXPECT_TRUE(play) << play.error;
  const scenario::RunResult result = driver.Run(*play.scenario);
  EXPECT_TRUE(result.ok) << result.error;

  const LocalDateTime when{2027, 1, 2, 10, 0, 0};
  EXPECT_EQ(LayoutWriter::SaveDataToLocal(folder, "客厅", "地址", when, 0.0f, 114.40957f, 30.460993f,
                                          Global::linesManager),
            LayoutWriter::Result::kWritten);
  std::ifstream in(folder / LayoutWriter::FileName(when), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();

  while (!rt.roots().empty()) rt.DestroyImmediate(rt.roots().back());
  BannerAds::UseSettings(device::Settings{});
  tracking::TrackingService::SetCurrent(nullptr);
  Global::Reset();
  return bytes.str();
}

TEST(MisplacedCorner, UndoneSlipGivesTheSameLayoutFileAsNoSlip) {
  const std::filesystem::path base = std::filesystem::path(testing::TempDir()) / "misplaced-corner";
  std::filesystem::remove_all(base);
  const std::string clean = MeasuredLayout(false, base / "clean");
  const std::string slipped = MeasuredLayout(true, base / "slip");
  ASSERT_NE(clean.find("<Data"), std::string::npos) << clean;
  EXPECT_EQ(std::count(clean.begin(), clean.end(), '\n'), std::count(slipped.begin(), slipped.end(), '\n'));
  EXPECT_EQ(slipped, clean);
}

}  // namespace
