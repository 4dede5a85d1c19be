/*
 * Builds scene Main for a test and plays JSON steps on it. The constructor loads the world and
 * makes its tracking service current before building the scene, then creates the driver last. Play
 * parses step text for that driver, and PlayThrough asserts on the result.
 */
#include "e2e/MainOnPhone.h"

#include <gtest/gtest.h>

#include "Demo.h"
#include "Plugins.h"
#include "device/BannerAds.h"
#include "model/Global.h"
#include "scenario/Scenario.h"
#include "scenario/SimulatedPhoneSetup.h"
#include "tracking/World.h"

using Halvorn::Global;

MainOnPhone::MainOnPhone(const std::string& worldFile, const std::optional<std::filesystem::path>& data) {
  Global::Reset();
  auto world = tracking::World::Load(std::string(HALVORN_SOURCE_DIR) + "/assets/worlds/" + worldFile);
  // On failure service and driver stay null; Play checks driver, so later calls return an error
  // instead of dereferencing it.
  if (!world) {
    ADD_FAILURE() << world.error;
    return;
  }
  service = std::make_unique<tracking::SimulatedTrackingService>(*world.world);
  tracking::TrackingService::SetCurrent(service.get());
  scenario::ApplyWorld(*world.world, phone);
  std::filesystem::path album;
  if (data) {
    phone.SetPersistentDataPath(*data);
    // Beside the data folder, not in it: data "x/asks" gives "x/asks-album", so images don't count
    // as files in "x/asks".
    album = data->parent_path() / (data->filename().string() + "-album");
  }
  cli::RegisterPlugins(phone.flash(), album);
  BannerAds::UseSettings(cli::DemoSettings({}, device::Environment::FromMap({})));
  scene = scenes::BuildMainScene(world.world->fieldOfView);
  driver = std::make_unique<scenario::ScenarioDriver>(rt, service.get(), &phone.device());
}

MainOnPhone::~MainOnPhone() {
  while (!rt.roots().empty()) rt.DestroyImmediate(rt.roots().back());
  BannerAds::UseSettings(device::Settings{});
  tracking::TrackingService::SetCurrent(nullptr);
  Global::Reset();
}

scenario::RunResult MainOnPhone::Play(const std::string& steps) {
  if (!driver) return {.ok = false, .error = "scene Main did not start"};
  // Callers pass comma-separated items without the brackets.
  auto play = scenario::Scenario::Parse(R"({"steps": [)" + steps + "]}", "steps.json");
  if (!play) {
    ADD_FAILURE() << play.error;
    return {.ok = false, .error = play.error};
  }
  return driver->Run(*play.scenario);
}

void MainOnPhone::PlayThrough(const std::string& steps) {
  const scenario::RunResult r = Play(steps);
  // ASSERT_TRUE returns from this function only; the calling test runs on.
  ASSERT_TRUE(r.ok) << r.error;
}
