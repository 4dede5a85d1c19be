#include "Demo.h"
#include "Plugins.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <filesystem>

#include "device/BannerAds.h"
#include "device/Environment.h"
#include "device/Settings.h"
#include "device/SimulatedPhone.h"
#include "device/StorageFolders.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "model/Global.h"
#include "model/LinesManager.h"
#include "scenario/ScenarioDriver.h"
#include "scenario/SimulatedPhoneSetup.h"
#include "scenes/MainScene.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/World.h"

namespace cli {
namespace {

using engine::Vector3;
using Halvorn::Global;

std::string Fmt(const char* pattern, double a, double b = 0, double c = 0) {
  char buf[96];
  std::snprintf(buf, sizeof buf, pattern, a, b, c);
  return buf;
}

// Terminal columns of a UTF-8 string: CJK characters take two.
int DisplayWidth(const std::string& s) {
  int width = 0;
  for (unsigned char c : s) {
    if (c < 0x80) width += 1;
    else if (c >= 0xE0) width += 2;  // lead byte of a three- or four-byte character
  }
  return width;
}

std::string Xyz(Vector3 v) { return Fmt("(%.2f, %.2f, %.2f)", v.x, v.y, v.z); }

void PrintSegments(std::ostream& out) {
  const LinesManager& lm = Global::linesManager;
  out << "Segments (" << lm.Count() << ")\n";
  out << "  #  tool        group  start                 end                   length\n";
  for (int i = 0; i < lm.Count(); ++i) {
    const Line* l = lm.Get(i);
    char row[256];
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
    out << "  group " << group.front()->groupID << ":";
    for (const Point& p : LinesManager::BuildPoints(group)) out << " " << p.name << Fmt("(%.2f, %.2f)", p.x, p.y);
    out << "\n";
  }
}


void PrintTimeline(std::ostream& out, const std::vector<scenario::TimelineEntry>& timeline) {
  out << "What the user saw (seconds, shown + / hidden -)\n";
  for (const scenario::TimelineEntry& e : timeline) {
    std::string text = e.text;
    for (char& c : text)
      if (c == '\n') c = ' ';
    out << Fmt("  %7.2f ", e.time) << (e.shown ? "+ " : "- ") << text << "\n";
  }
}

}  // namespace

int RunDemo(const DemoOptions& options, std::ostream& out, std::ostream& err) {
  const std::filesystem::path assets = engine::Resources::root();
  const std::string worldPath = options.world.empty() ? (assets / "worlds" / "room.json").string() : options.world;
  const std::string scenarioPath =
      options.scenario.empty() ? (assets / "scenarios" / "measure-room.json").string() : options.scenario;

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

  engine::Runtime rt;
  device::SimulatedPhone phone(rt);
  scenario::ApplyWorld(*world.world, phone);
  tracking::SimulatedTrackingService service(*world.world);
  tracking::TrackingService::SetCurrent(&service);
  RegisterPlugins(phone.flash());
  const device::Environment env = device::Environment::Process();
  BannerAds::UseSettings(device::Settings::Load(device::StorageFolders::DataFolder(options.data, env), env));

  Global::linesManager.Clear();
  scenes::BuildMainScene(world.world->fieldOfView);
  scenario::ScenarioDriver driver(rt, &service, &phone.device());
  out << "World " << worldPath << "\nScenario " << scenarioPath << "\n";
  if (!play.scenario->description.empty()) out << "  " << play.scenario->description << "\n";
  out << "\n";
  const scenario::RunResult result = driver.Run(*play.scenario);

  PrintSegments(out);
  out << "\n";
  PrintPlanPoints(out);
  out << "\n";
  PrintTimeline(out, driver.timeline());
  Global::linesManager.Clear();
  tracking::TrackingService::SetCurrent(nullptr);

  if (!result.ok) {
    err << "halvorn demo: " << result.error << "\n";
    return 1;
  }
  if (result.appEnded) out << "\nThe app ended (exit code " << phone.device().exitCode() << ").\n";
  return 0;
}

}  // namespace cli
