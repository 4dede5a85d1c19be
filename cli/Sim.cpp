/*
 * Loads a world and, if one is named, a scenario, starts the simulated phone in that world, opens
 * a desktop window on it and launches the app there. Input files are parsed and the data folder is
 * made before the phone and the window exist, so a bad path ends the run early with a message.
 * Control then passes to the scenario driver, if there is a scenario, and after it to the window's
 * own loop. The phone, its runtime and its tracking service sit in one object, which is declared
 * before the window and so outlives it.
 */
#include "Sim.h"
#include "PhoneInWorld.h"
#include "Plugins.h"

#include <filesystem>

#include "device/BannerAds.h"
#include "device/Environment.h"
#include "device/Settings.h"
#include "device/SimulatedPhone.h"
#include "device/StorageFolders.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "geo/Inputs.h"
#include "model/Global.h"
#include "model/LinesManager.h"
#include "scenario/ScenarioDriver.h"
#include "scenes/AppStart.h"
#include "scenes/MainScene.h"
#include "scenes/StartScene.h"
#include "start/StartPanel.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/World.h"
#include "window/SimWindow.h"

namespace cli {
namespace {

using Halvorn::Global;

// The measured segments, for the side panel's map.
std::vector<window::MapSegment> MeasuredSegments() {
  std::vector<window::MapSegment> out;
  // Reads the collection shared through Global at each call, so the caller gets the segments as
  // they stand then; null entries are skipped.
  const LinesManager& lines = Global::linesManager;
  for (int i = 0; i < lines.Count(); ++i)
    if (const Line* line = lines.Get(i)) out.push_back({line->GetStart(), line->GetEnd()});
  return out;
}

}  // namespace

int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err) {
  const std::filesystem::path assets = engine::Resources::root();
  const std::string worldPath = options.world.empty() ? (assets / "worlds" / "room.json").string() : options.world;
  tracking::WorldLoadResult world = tracking::World::Load(worldPath);
  if (!world) {
    err << "halvorn sim: " << world.error << "\n";
    return 2;
  }
  std::optional<scenario::Scenario> play;
  if (!options.scenario.empty()) {
    scenario::ScenarioLoadResult loaded = scenario::Scenario::Load(options.scenario);
    if (!loaded) {
      err << "halvorn sim: " << loaded.error << "\n";
      return 2;
    }
    play = std::move(loaded.scenario);
  }
  const device::Environment env = device::Environment::Process();
  const std::filesystem::path data = device::StorageFolders::DataFolder(options.data, env);
  const std::filesystem::path album = device::StorageFolders::AlbumFolder(options.album, env);
  std::error_code ec;
  // create_directories returns false for a folder that already exists, so the comma drops its
  // result and lets ec alone decide. When data is empty the call is skipped, ec stays clear and
  // the message carries no path.
  if (data.empty() || (std::filesystem::create_directories(data, ec), ec)) {
    err << "halvorn sim: no data folder to keep layouts in" << (ec ? " (" + data.string() + ": " + ec.message() + ")" : "")
        << "; give --data DIR\n";
    return 1;
  }

  std::string error;
  const std::unique_ptr<PhoneInWorld> run = PhoneInWorld::Start(*world.world, data, error);
  if (!run) {
    err << "halvorn sim: " << worldPath << ": " << error << "\n";
    return 2;
  }
  engine::Runtime& rt = run->rt;
  device::SimulatedPhone& phone = run->phone;
  tracking::SimulatedTrackingService& service = run->service();

  std::unique_ptr<window::SimWindow> sim =
      window::SimWindow::Open(rt, service, phone, {options.scale, album, options.speed}, out, error);
  if (!sim) {
    err << "halvorn sim: " << error << ".\n"
        << "  Run it on a virtual display with `xvfb-run -a halvorn sim`, or take pictures without a window with "
           "`halvorn demo --shots DIR`.\n";
    return 1;
  }
  out << "World " << worldPath << "\nData folder " << data.string() << "\nPhoto album " << album.string()
      << std::endl;

  RegisterPlugins(phone.flash(), album);
  const device::Settings settings = device::Settings::Load(data, env);
  scenes::StartApp(rt, settings, world.world->fieldOfView);
  sim->SetSegmentSource(MeasuredSegments);

  if (play) {
    out << "Scenario " << options.scenario << " playing at speed " << options.speed << std::endl;
    scenario::ScenarioDriver driver(rt, &service, &phone.device());
    // Draws the window for the frames the driver plays. The lambda holds sim by reference, which
    // is sound because the driver ends with this block, before sim is reset.
    driver.SetFrameObserver([&sim] { sim->ShowScenarioFrame(); });
    const scenario::RunResult result = driver.Run(*play);
    // A scenario that fails does not end the run: the error is reported and the user goes on from
    // wherever it stopped.
    if (!result.ok) err << "halvorn sim: " << result.error << " (the phone is yours from here)\n";
  }
  // The scenario may already have closed the window or made the app quit; the interactive loop is
  // then skipped.
  if (!sim->closed() && !phone.device().quitRequested()) sim->RunUntilClosed();

  sim.reset();  // the window before the scene it shows
  return phone.device().exitCode();
}

}  // namespace cli
