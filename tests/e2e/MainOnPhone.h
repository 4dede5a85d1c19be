#pragma once

// Scene Main on the simulated phone, as the demo starts it: the tracking
// service in a world from assets/worlds, the demo's plugins and banner
// settings. Taken down again, globals reset, when it goes.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "device/SimulatedPhone.h"
#include "engine/Runtime.h"
#include "scenario/ScenarioDriver.h"
#include "scenes/MainScene.h"
#include "tracking/SimulatedTrackingService.h"

struct MainOnPhone {
  engine::Runtime rt;
  device::SimulatedPhone phone{rt};
  std::unique_ptr<tracking::SimulatedTrackingService> service;
  scenes::MainScene scene;
  std::unique_ptr<scenario::ScenarioDriver> driver;  // null when the world did not load

  // With `data` the phone keeps its files there, and plan images go to the
  // folder "<data>-album" beside it.
  explicit MainOnPhone(const std::string& worldFile = "room.json",
                       const std::optional<std::filesystem::path>& data = std::nullopt);
  ~MainOnPhone();
  MainOnPhone(const MainOnPhone&) = delete;
  MainOnPhone& operator=(const MainOnPhone&) = delete;

  // Plays scenario steps (the items of a JSON list) on the scene.
  scenario::RunResult Play(const std::string& steps);
  // The same, a failure of the test when they do not play to the end.
  void PlayThrough(const std::string& steps);
};
