/*
 * Measures known rooms with the simulated app and compares the result with the truth. MeasureRoom
 * loads a world and a scenario, sets up a phone, the tracking service and the main scene, and lets
 * a driver play the scenario, which leaves the measured segments and the north angle in Global.
 * RunCorners reduces those segments to corners, which are compared with the room's by index.
 * Because the state is global, it is reset before each run and again when the Phone goes.
 */
#include "RoomAccuracy.h"

#include <cmath>
#include <memory>

#include "Demo.h"
#include "Plugins.h"
#include "device/BannerAds.h"
#include "device/Environment.h"
#include "device/SimulatedPhone.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "model/Global.h"
#include "scenario/ScenarioDriver.h"
#include "scenario/SimulatedPhoneSetup.h"
#include "scenes/MainScene.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/World.h"

using Halvorn::Global;

namespace cli {
namespace {

using Point = std::pair<double, double>;

// Brings an angle into the range above -180 up to and including 180: 270 becomes -90, and -180
// becomes 180. Differences across the wrap then come out small.
double Signed(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

// Sums the cross products of neighbouring corners, closing from the last to the first. The default
// room gives four times 6.4, so 25.6, halved to 12.8 square metres. The absolute value makes the
// walking direction irrelevant; no corners give 0.
double Area(const std::vector<Point>& p) {
  double twice = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Point& a = p[i];
    const Point& b = p[(i + 1) % p.size()];
    twice += a.first * b.second - b.first * a.second;
  }
  return std::fabs(twice) / 2.0;
}

// The closed run's corners: the starts of its segments where the direction
// turns (doors and windows split a wall without turning it).
std::vector<Point> RunCorners() {
  std::vector<Point> starts;
  LinesManager& lines = Global::linesManager;
  // Segments outside the first one's group are left out. With no segments the group does not
  // matter and the result is empty.
  const int group = lines.Count() > 0 ? lines.Get(0)->groupID : 0;
  for (int i = 0; i < lines.Count(); ++i) {
    const Line* l = lines.Get(i);
    if (l->groupID != group) continue;
    starts.emplace_back(l->GetStart().x, l->GetStart().z);
  }
  std::vector<Point> corners;
  const size_t n = starts.size();
  for (size_t i = 0; i < n; ++i) {
    // Adding n first keeps the unsigned index from dropping below zero at i = 0, where the
    // previous corner is the last.
    const Point& prev = starts[(i + n - 1) % n];
    const Point& here = starts[i];
    const Point& next = starts[(i + 1) % n];
    const double a = std::atan2(here.second - prev.second, here.first - prev.first);
    const double b = std::atan2(next.second - here.second, next.first - here.first);
    // A turn of up to 2 degrees counts as straight, so noise at a door or window makes no corner.
    // Signed handles the wrap: from 170 to -170 degrees is -340, taken as a turn of 20.
    if (std::fabs(Signed((b - a) * 180.0 / 3.141592653589793)) > 2.0) corners.push_back(here);
  }
  return corners;
}

struct Phone {
  engine::Runtime rt;
  device::SimulatedPhone phone{rt};
  std::unique_ptr<tracking::SimulatedTrackingService> service;
  // The body runs before the members are destroyed, so the current service is cleared while it
  // still exists. The members then go in reverse order, the runtime last, since the phone refers
  // to it.
  ~Phone() {
    BannerAds::UseSettings(device::Settings{});
    tracking::TrackingService::SetCurrent(nullptr);
    Global::Reset();
  }
};

}  // namespace

// The corners are listed in the order the scenario measures them, since MeasureRoom pairs them by
// index.
const std::vector<AccuracyRoom>& AccuracyRooms() {
  static const std::vector<AccuracyRoom> rooms = {
      {"default room", "room.json", "measure-room.json", {{-2, -1.6}, {2, -1.6}, {2, 1.6}, {-2, 1.6}}},
      {"L-shaped room", "l-room.json", "l-room.json", {{-2, -2}, {2, -2}, {2, 0.5}, {0, 0.5}, {0, 2}, {-2, 2}}},
      {"long narrow room", "narrow-room.json", "narrow-room.json", {{-0.9, -3}, {0.9, -3}, {0.9, 3}, {-0.9, 3}}},
  };
  return rooms;
}

AccuracyResult MeasureRoom(const AccuracyRoom& room, const tracking::TrackingNoise& noise,
                           const std::string& sourceDir) {
  AccuracyResult result;
  tracking::WorldLoadResult world = tracking::World::Load(sourceDir + "/assets/worlds/" + room.world);
  if (!world) {
    result.problem = world.error;
    return result;
  }
  auto scenario = scenario::Scenario::Load(sourceDir + "/assets/scenarios/" + room.scenario);
  if (!scenario) {
    result.problem = scenario.error;
    return result;
  }
  const float trueHeading = world.world->trueHeading;
  // Replaces the world file's own noise, and must happen before the service is built from the
  // world.
  world.world->noise = noise;

  Global::Reset();
  Phone p;
  p.service = std::make_unique<tracking::SimulatedTrackingService>(*world.world);
  tracking::TrackingService::SetCurrent(p.service.get());
  scenario::ApplyWorld(*world.world, p.phone);
  RegisterPlugins(p.phone.flash());
  BannerAds::UseSettings(DemoSettings({}, device::Environment::FromMap({})));
  // The scene lives in the runtime; the handle only has to outlast the run.
  [[maybe_unused]] const scenes::MainScene scene = scenes::BuildMainScene(world.world->fieldOfView);
  scenario::ScenarioDriver driver(p.rt, p.service.get(), &p.phone.device());
  const scenario::RunResult run = driver.Run(*scenario.scenario);
  if (!run.ok) {
    result.problem = run.error;
    return result;
  }

  const std::vector<Point> corners = RunCorners();
  // Walls are paired by index, so with a missing or extra corner the errors would compare
  // different walls.
  if (corners.size() != room.corners.size()) {
    result.problem = "measured " + std::to_string(corners.size()) + " corners, the room has " +
                     std::to_string(room.corners.size());
    return result;
  }
  const size_t n = corners.size();
  for (size_t i = 0; i < n; ++i) {
    const Point& a = corners[i];
    const Point& b = corners[(i + 1) % n];
    const Point& ta = room.corners[i];
    const Point& tb = room.corners[(i + 1) % n];
    const double measured = std::hypot(b.first - a.first, b.second - a.second);
    const double truth = std::hypot(tb.first - ta.first, tb.second - ta.second);
    result.walls.push_back(measured);
    result.worstWallError = std::max(result.worstWallError, std::fabs(measured - truth));
  }
  const double trueArea = Area(room.corners);
  // A share of the true area, not square metres: 12.9 measured against 12.8 gives about 0.008.
  result.areaError = std::fabs(Area(corners) - trueArea) / trueArea;
  // A perfect north angle is the negative of the true heading, so the sum is the error: 350 and 20
  // add up to 370, which Signed turns into 10 degrees.
  result.northError = std::fabs(Signed(Global::northAngle + trueHeading));
  result.ok = true;
  return result;
}

}  // namespace cli
