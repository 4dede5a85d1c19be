// One frame of scene Main while measuring: the reticle's hit test against a
// world of 20 planes, the controller's step, the open segment's redraw and
// everything else the scene runs, with N segments already collected.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Plugins.h"
#include "device/SimulatedPhone.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "measure/GosManager.h"
#include "model/Global.h"
#include "scenes/MainScene.h"
#include "scenes/SegmentTemplate.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/World.h"

using engine::Quaternion;
using engine::Vector3;
using Halvorn::Global;

namespace {

// A floor and 19 small table tops, all found at once.
std::string TwentyPlanes() {
  std::string planes = R"({"id": "floor", "kind": "floor", "discoveredAt": 0,
      "vertices": [[-20, 0, -20], [20, 0, -20], [20, 0, 20], [-20, 0, 20]]})";
  for (int i = 0; i < 19; ++i) {
    const float x = -18.0f + 2.0f * static_cast<float>(i);
    planes += R"(, {"id": "table)" + std::to_string(i) + R"(", "kind": "table", "discoveredAt": 0, "vertices": [[)" +
              std::to_string(x) + ", 0.75, 15], [" + std::to_string(x + 1) + ", 0.75, 15], [" +
              std::to_string(x + 1) + ", 0.75, 16], [" + std::to_string(x) + ", 0.75, 16]]}";
  }
  return R"({"ar": {"cameraPermission": {"alreadyGranted": true}}, "planes": [)" + planes + "]}";
}

}  // namespace

static void BM_MainSceneFrame(benchmark::State& state) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::Runtime rt;
  device::SimulatedPhone phone(rt);
  auto world = tracking::World::Parse(TwentyPlanes(), "bench-world");
  if (!world) {
    state.SkipWithError(world.error.c_str());
    return;
  }
  tracking::SimulatedTrackingService service(*world.world);
  tracking::TrackingService::SetCurrent(&service);
  cli::RegisterPlugins(phone.flash());
  Global::linesManager.Clear();
  Global::DEFINE_Y_VALUE = Global::INVALID_VALUE;
  scenes::MainScene scene = scenes::BuildMainScene(60.0f);

  const Vector3 eye{0, 1.4f, -1.0f};
  service.SetCameraPose(eye, Quaternion::LookRotation(Vector3{0, 0, 0} - eye));
  rt.RunFor(3.0f);  // scanning, then the tool menu and the reticle

  // N finished walls far from the aim point.
  const engine::Template segment = scenes::SegmentTemplate();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    Line* l = engine::Instantiate(segment, scene.gosManager->transform())->GetComponent<Line>();
    l->toolName = "墙";
    const float x = -10.0f + static_cast<float>(i % 100) * 0.2f;
    const float z = 5.0f + static_cast<float>(i / 100) * 0.2f;
    l->Set({x, 0, z});
    l->Set({x + 0.2f, 0, z + 0.1f});
    l->groupID = 0;
    Global::linesManager.Add(l);
  }
  // Start a run with a tap, so a segment is open and follows the reticle.
  rt.input().InjectTouchDown(0, {540, 1600});
  rt.input().InjectTouchUp(0);
  rt.RunFrames(3);

  float t = 0.0f;
  for (auto _ : state) {
    t += 0.0005f;
    const Vector3 aim{0.5f + t, 0, 0.5f};
    service.SetCameraPose(eye, Quaternion::LookRotation(aim - eye));
    rt.Step(1.0f / 60.0f);
  }
  state.counters["segments"] = Global::linesManager.Count();
  state.SetComplexityN(n);
  Global::linesManager.Clear();
  tracking::TrackingService::SetCurrent(nullptr);
}
BENCHMARK(BM_MainSceneFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
