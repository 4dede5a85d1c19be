/*
 * Plays a scenario against the app on a simulated phone and prints what came of it. RunDemo loads
 * the world and the scenario, settles the data and album folders, starts the phone and then the
 * app, and hands the runtime to a driver that plays the steps. The results are read afterwards:
 * the segments from the shared Global::linesManager, the new files by comparing both folders with
 * a listing taken before the steps are played. Exit code 2 means the world or scenario could not
 * be used, 1 a failure in making folders, taking shots or playing the steps.
 */
#include "Demo.h"
#include "PhoneInWorld.h"
#include "Plugins.h"
#include "RoomSummary.h"
#include "SeenTexts.h"
#include "TextWidth.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <filesystem>
#include <set>

#include "device/BannerAds.h"
#include "geo/Inputs.h"
#include "layout/LayoutDraw2D.h"
#include "scenes/AppStart.h"
#include "scenes/StartScene.h"
#include "start/StartPanel.h"
#include "device/Environment.h"
#include "device/Settings.h"
#include "device/SimulatedPhone.h"
#include "device/StorageFolders.h"
#include "engine/Resources.h"
#include "files/AtomicFile.h"
#include "engine/Runtime.h"
#include "model/Global.h"
#include "model/LinesManager.h"
#include "render/OffscreenRenderer.h"
#include "render/WorldCameraImage.h"
#include "scenario/ScenarioDriver.h"
#include "scenes/MainScene.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/World.h"

namespace cli {
namespace {

using engine::Vector3;
using Halvorn::Global;

// Passes three doubles whatever the pattern uses; printf ignores arguments beyond the pattern's
// conversions, so one or two numbers work too. Text over 95 characters is cut.
std::string Fmt(const char* pattern, double a, double b = 0, double c = 0) {
  char buf[96];
  std::snprintf(buf, sizeof buf, pattern, a, b, c);
  return buf;
}

std::string Xyz(Vector3 v) { return Fmt("(%.2f, %.2f, %.2f)", v.x, v.y, v.z); }

void PrintSegments(std::ostream& out) {
  const LinesManager& lm = Global::linesManager;
  out << "Segments (" << lm.Count() << ")\n";
  out << "  #  tool        group  start                 end                   length\n";
  for (int i = 0; i < lm.Count(); ++i) {
    const Line* l = lm.Get(i);
    // A row longer than 255 bytes is cut by snprintf and loses its line break with the rest.
    char row[256];
    // The name is padded by hand, since a printf width counts bytes and a Chinese character takes
    // several bytes in UTF-8. The "%*s" prints an empty string that many columns wide: a name 4
    // columns wide gets 6 spaces, one of 10 or more gets none.
    std::snprintf(row, sizeof row, "%3d  %s%*s %5d  %-20s  %-20s  %6.2f m\n", i, l->toolName.c_str(),
                  std::max(0, 10 - DisplayWidth(l->toolName)), "", l->groupID, Xyz(l->GetStart()).c_str(),
                  Xyz(l->GetEnd()).c_str(), static_cast<double>(l->Length()));
    out << row;
  }
}

void PrintPlanPoints(std::ostream& out) {
  auto& groups = Global::linesManager.BuildGroupList();
  out << "Plan points per group (x, z; last end first)\n";
  for (const auto& group : groups) {
    // The group number is taken from the first segment, so a group must not be empty here.
    out << "  group " << group.front()->groupID << ":";
    for (const Point& p : LinesManager::BuildPoints(group)) out << " " << p.name << Fmt("(%.2f, %.2f)", p.x, p.y);
    out << "\n";
  }
}


// The files of one kind in a folder (and below it), sorted by path.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder, const std::string& extension) {
  std::vector<std::filesystem::path> found;
  // With an error code the iterator does not throw: a folder that is missing or cannot be opened
  // gives an empty list, and an error on the way ends the walk with what was found so far.
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == extension) found.push_back(it->path());
  // Directory iteration has no fixed order; sorting keeps the printed list the same from run to
  // run.
  std::sort(found.begin(), found.end());
  return found;
}

// The layout files and plan images in the two folders.
std::set<std::filesystem::path> DemoFiles(const std::filesystem::path& data, const std::filesystem::path& album) {
  std::set<std::filesystem::path> files;
  for (const auto& f : FilesIn(data, ".yxml")) files.insert(f);
  for (const auto& f : FilesIn(album, ".png")) files.insert(f);
  return files;
}

// The files that were not there before the run; a data folder that already
// held layouts keeps them, and they are counted, not listed.
void PrintFiles(std::ostream& out, const std::filesystem::path& data, const std::filesystem::path& album,
                const std::set<std::filesystem::path>& before) {
  out << "Files written\n";
  for (const auto& f : FilesIn(data, ".yxml"))
    if (!before.count(f)) out << "  layout file  " << f.string() << "\n";
  for (const auto& f : FilesIn(album, ".png"))
    if (!before.count(f)) out << "  plan image   " << f.string() << "\n";
  if (!before.empty()) out << "  (" << before.size() << " earlier files in these folders kept as they were)\n";
}

// The folder to use: the flag's, else `fallback` (made when missing).
std::filesystem::path FolderOf(const std::optional<std::string>& flag, const std::filesystem::path& fallback) {
  return flag ? std::filesystem::path(*flag) : fallback;
}

}  // namespace

std::filesystem::path NewDemoFolder(const std::filesystem::path& base, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(base, ec);
  // Making the folder is itself the test whether the number is free, so two demos started at once
  // cannot both take the same one. With run-1 and run-2 present, the first two calls return false
  // without an error and run-3 is made. A real error, such as a read-only base, ends the loop at
  // once.
  for (int n = 1; n < 100000 && !ec; ++n) {
    const std::filesystem::path run = base / ("run-" + std::to_string(n));
    if (std::filesystem::create_directory(run, ec)) return run;  // false: taken
  }
  // When ec is clear here, every number was taken, and there is no system message to add.
  error = "cannot make a folder under " + base.string() + (ec ? ": " + ec.message() : "");
  return {};
}

device::Settings DemoSettings(const std::filesystem::path& data, const device::Environment& env) {
  return device::Settings::Load(data, env, engine::Resources::root() / "demo" / device::Settings::kFileName);
}

int RunDemo(const DemoOptions& options, std::ostream& out, std::ostream& err) {
  const std::filesystem::path assets = engine::Resources::root();
  const std::string worldPath = options.world.empty() ? (assets / "worlds" / "room.json").string() : options.world;
  const std::string scenarioPath =
      options.scenario.empty() ? (assets / "scenarios" / "whole-app.json").string() : options.scenario;

  // Both inputs are loaded before any folder is made, so a mistyped path leaves no empty run
  // folder behind.
  tracking::WorldLoadResult world = tracking::World::Load(worldPath);
  if (!world) {
    err << "halvorn demo: " << world.error << "\n";
    return 2;
  }
  scenario::ScenarioLoadResult play = scenario::Scenario::Load(scenarioPath);
  if (!play) {
    err << "halvorn demo: " << play.error << "\n";
    return 2;
  }
  std::filesystem::path run;
  // One missing folder is enough to need a new run folder; a folder given by its flag is still
  // used as it is, and only the other one falls under the run.
  if (!options.data || !options.album) {
    std::string error;
    run = NewDemoFolder(std::filesystem::current_path() / "halvorn-demo", error);
    if (run.empty()) {
      err << "halvorn demo: " << error << "\n";
      return 1;
    }
  }
  const std::filesystem::path data = FolderOf(options.data, run / "data");
  const std::filesystem::path album = FolderOf(options.album, run / "album");
  // Start-up: what saves interrupted in an earlier run may have left.
  files::AtomicFile::RemoveStaleTemporaries(data);
  files::AtomicFile::RemoveStaleTemporaries(album);

  std::string worldProblem;
  const std::unique_ptr<PhoneInWorld> phoneRun = PhoneInWorld::Start(*world.world, data, worldProblem);
  if (!phoneRun) {
    err << "halvorn demo: " << worldPath << ": " << worldProblem << "\n";
    return 2;
  }
  // These references point into what phoneRun owns, so it has to outlive the driver and everything
  // else below that uses them.
  engine::Runtime& rt = phoneRun->rt;
  device::SimulatedPhone& phone = phoneRun->phone;
  tracking::SimulatedTrackingService& service = phoneRun->service();
  RegisterPlugins(phone.flash(), album);
  const device::Environment env = device::Environment::Process();
  const device::Settings settings = DemoSettings(data, env);
  scenes::StartApp(rt, settings, world.world->fieldOfView);

  scenario::ScenarioDriver driver(rt, &service, &phone.device());
  // Declared outside the block because the renderer is given a bare pointer to the camera image
  // and the shot handler captures the shooter by reference; both are used while the driver plays
  // the steps further down.
  std::unique_ptr<render::OffscreenRenderer> shooter;
  std::unique_ptr<render::WorldCameraImage> cameraImage;
  if (!options.shots.empty()) {
    std::string error;
    shooter = render::OffscreenRenderer::Create(error);
    std::error_code ec;
    if (shooter) std::filesystem::create_directories(options.shots, ec);
    // Either step can fail: without a shooter the message is the renderer's own, with one it is
    // the reason the folder could not be made.
    if (!shooter || ec) {
      err << "halvorn demo: cannot take shots: " << (shooter ? options.shots + ": " + ec.message() : error) << "\n";
      return 1;
    }
    cameraImage = std::make_unique<render::WorldCameraImage>(service);
    shooter->renderer().SetCameraImage(cameraImage.get());
    driver.SetShotHandler([&](const std::string& name, std::string& problem) {
      const std::string path = (std::filesystem::path(options.shots) / (name + ".png")).string();
      if (!shooter->Shoot(rt, options.shotScale, path, problem)) return false;
      out << "  shot " << path << "\n";
      return true;
    });
  }
  out << "World " << worldPath << "\nScenario " << scenarioPath << "\n";
  if (!play.scenario->description.empty()) out << "  " << play.scenario->description << "\n";
  out << "Data folder " << data.string() << "\nPhoto album " << album.string() << "\n\n";
  // Has to be taken before the driver runs, or the files the scenario saves would count as earlier
  // ones.
  const std::set<std::filesystem::path> before = DemoFiles(data, album);
  // The result is looked at only after the printing below, so a scenario that stops halfway still
  // shows what was measured and saved up to then.
  const scenario::RunResult result = driver.Run(*play.scenario);

  PrintSegments(out);
  out << "\n";
  RoomSummary::Print(out);
  out << "\n";
  if (options.verbose) {
    PrintPlanPoints(out);
    out << "\n";
  }
  PrintFiles(out, data, album, before);
  out << "\n";
  SeenTexts::Print(SeenTexts::From(driver.timeline()), out);
  if (options.verbose) {
    out << "\n";
    SeenTexts::PrintRaw(driver.timeline(), out);
  }
  if (!result.ok) {
    err << "halvorn demo: " << result.error << "\n";
    return 1;
  }
  // An app that ended during a successful run is no failure: its exit code is printed, and the
  // command still returns 0.
  if (result.appEnded) out << "\nThe app ended (exit code " << phone.device().exitCode() << ").\n";
  return 0;
}

}  // namespace cli
