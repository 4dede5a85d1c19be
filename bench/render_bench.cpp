// Frames drawn by the headless renderer (EGL, llvmpipe on a machine without
// a GPU) at the phone's 1080 x 2340:
//  - scene Main while measuring, in the simulated room with its camera
//    image, with N walls collected (tubes and labels) and an open segment
//    following the reticle, so its tube and label change every frame;
//  - the layout screen's 3D view lit by the sun with shadows, N segments,
//    standing still (its picture and shadow map kept) and orbiting (the
//    picture drawn every frame, the shadow map kept), both timed from the
//    fifth frame on screen, once the walls have settled into their batches.
// Reported: the whole frame until the GPU is done (manual time), and
// "prepareMs", the wall time of the draw call alone (walking the scene,
// uploads, draw calls queued, and whatever the driver waits for there), and
// "prepareCpuMs", this thread's CPU time in it; "fastestMs", the quickest
// frame, and "leastCpuMs", the frame that took this thread's CPU least,
// which on a machine shared with other work are the figures least
// disturbed by it. Targets: at most 16.7 ms a measuring frame
// at 1,000 segments, growing no faster than linearly; prepareMs at most 1.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "Plugins.h"
#include "device/SimulatedPhone.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "layout/Layout.h"
#include "layout/LayoutDraw3D.h"
#include "measure/GosManager.h"
#include "model/Global.h"
#include "model/Line.h"
#include "render/OffscreenRenderer.h"
#include "render/WorldCameraImage.h"
#include "scenes/LayoutTemplate.h"
#include "scenes/MainScene.h"
#include "scenes/SegmentTemplate.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/World.h"
#include "ui/Canvas.h"

using engine::Quaternion;
using engine::Vector3;
using Halvorn::Global;
using Clock = std::chrono::steady_clock;

namespace {

render::OffscreenRenderer* Shared(benchmark::State& state) {
  static std::string why;
  static std::unique_ptr<render::OffscreenRenderer> renderer = render::OffscreenRenderer::Create(why);
  if (!renderer) state.SkipWithError(("no headless OpenGL ES: " + why).c_str());
  return renderer.get();
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of this thread, ms: the renderer's own work, without the
// driver's rasteriser threads.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Times one drawn frame per iteration; the runtime's own step is not counted.
template <typename StepFn>
void TimeFrames(benchmark::State& state, render::OffscreenRenderer& renderer, engine::Runtime& rt, StepFn step) {
  double prepare = 0, prepareCpu = 0, fastest = 1e300, leastCpu = 1e300;
  long uploadsBefore = renderer.renderer().lastFrame().uploads;
  for (auto _ : state) {
    step();
    const auto t0 = Clock::now();
    const double c0 = ThreadCpuMs();
    renderer.Draw(rt);
    const double cpu = ThreadCpuMs() - c0;
    prepareCpu += cpu;
    leastCpu = std::min(leastCpu, cpu);
    const auto t1 = Clock::now();
    renderer.Finish();
    const auto t2 = Clock::now();
    prepare += Ms(t1 - t0);
    fastest = std::min(fastest, Ms(t2 - t0));
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
  }
  const render::FrameStats& stats = renderer.renderer().lastFrame();
  state.counters["prepareMs"] = benchmark::Counter(prepare, benchmark::Counter::kAvgIterations);
  state.counters["prepareCpuMs"] = benchmark::Counter(prepareCpu, benchmark::Counter::kAvgIterations);
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["labels"] = stats.labels;
  state.counters["fastestMs"] = fastest;
  state.counters["leastCpuMs"] = leastCpu;
  state.counters["uploadsPerFrame"] = benchmark::Counter(static_cast<double>(stats.uploads - uploadsBefore),
                                                         benchmark::Counter::kAvgIterations);
  state.SetComplexityN(state.range(0));
}

}  // namespace

static void BM_MeasuringFrame(benchmark::State& state) {
  render::OffscreenRenderer* renderer = Shared(state);
  if (!renderer) return;
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::Runtime rt;
  device::SimulatedPhone phone(rt);
  auto world = tracking::World::Load(std::string(HALVORN_SOURCE_DIR) + "/assets/worlds/room.json");
  if (!world) {
    state.SkipWithError(world.error.c_str());
    return;
  }
  tracking::SimulatedTrackingService service(*world.world);
  tracking::TrackingService::SetCurrent(&service);
  cli::RegisterPlugins(phone.flash());
  Global::linesManager.Clear();
  Global::DEFINE_Y_VALUE = Global::INVALID_VALUE;
  scenes::MainScene scene = scenes::BuildMainScene(world.world->fieldOfView);
  render::WorldCameraImage cameraImage(service);
  renderer->renderer().SetCameraImage(&cameraImage);

  const Vector3 eye{0, 1.4f, -1.3f};
  service.SetCameraPose(eye, Quaternion::LookRotation(Vector3{0, 0, 0.6f} - eye));
  rt.RunFor(7.0f);  // permission, scanning, the planes found, then the tool menu and the reticle

  // N finished walls on the floor in front of the phone, each with its label.
  const engine::Template segment = scenes::SegmentTemplate();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    Line* l = engine::Instantiate(segment, scene.gosManager->transform())->GetComponent<Line>();
    l->toolName = "墙";
    const float x = -1.5f + static_cast<float>(i % 40) * 0.075f;
    const float z = -0.5f + static_cast<float>(i / 40) * 0.08f;
    l->Set({x, 0, z});
    l->Set({x + 0.07f, 0, z + 0.03f});
    l->groupID = 0;
    Global::linesManager.Add(l);
  }
  // A tap (down in one frame, up in the next) starts a run: its open
  // segment follows the reticle, a new tube and label every frame.
  rt.input().InjectTouchDown(0, {540, 1600});
  rt.Step(1.0f / 60.0f);
  rt.input().InjectTouchUp(0);
  rt.RunFrames(3);
  if (!scene.gosManager->line) state.SkipWithError("the tap did not start a run");
  renderer->Draw(rt);  // the first frame uploads everything

  float t = 0.0f;
  TimeFrames(state, *renderer, rt, [&] {
    t += 0.0005f;
    const Vector3 aim{0.3f + t, 0, 0.6f};
    service.SetCameraPose(eye, Quaternion::LookRotation(aim - eye));
    rt.Step(1.0f / 60.0f);
  });
  state.counters["segments"] = Global::linesManager.Count();
  renderer->renderer().SetCameraImage(nullptr);
  renderer->renderer().ReleaseAll();
  Global::linesManager.Clear();
  tracking::TrackingService::SetCurrent(nullptr);
}
BENCHMARK(BM_MeasuringFrame)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Complexity();

// The layout screen's 3D view of `state.range(0)` segments under the sun
// with shadows; `orbit`: the camera turns a little every frame (the picture
// is drawn anew each frame), else all stands still.
static void LayoutView3D(benchmark::State& state, bool orbit) {
  render::OffscreenRenderer* renderer = Shared(state);
  if (!renderer) return;
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::Runtime rt;
  cli::RegisterPlanRenderer();
  // Rooms of ten segments (walls, a door, windows, a sliding door) in a grid.
  struct Segment {
    const char* tool;
    float x0, z0, x1, z1;
  };
  static constexpr Segment kRoom[] = {
      {"墙", 0, 0, 1.5f, 0},     {"单开门", 1.5f, 0, 2.5f, 0}, {"墙", 2.5f, 0, 4, 0},   {"墙", 4, 0, 4, 1},
      {"窗", 4, 1, 4, 2.5f},     {"墙", 4, 2.5f, 4, 3},        {"落地窗", 4, 3, 2.5f, 3}, {"墙", 2.5f, 3, 0, 3},
      {"推拉门", 0, 3, 0, 1.5f}, {"墙", 0, 1.5f, 0, 0},
  };
  std::deque<Line> store;
  Global::linesManager.Clear();
  const int rooms = static_cast<int>(state.range(0)) / 10;
  for (int room = 0; room < rooms; ++room) {
    const float ox = 5.0f * static_cast<float>(room % 10), oz = 4.0f * static_cast<float>(room / 10);
    for (const Segment& s : kRoom) {
      Line& l = store.emplace_back();
      l.toolName = s.tool;
      l.SetStart({ox + s.x0, 0, oz + s.z0});
      l.SetEnd({ox + s.x1, 0, oz + s.z1});
      l.groupID = room;
      Global::linesManager.Add(&l);
    }
  }
  engine::GameObject* canvas = ui::CreateCanvas("Canvas");
  engine::GameObject* screen = ui::OpenScreen(scenes::LayoutTemplate(), *canvas->GetComponent<ui::Canvas>());
  Layout* view = screen->GetComponent<Layout>();
  rt.Step(1.0f / 60.0f);
  view->layoutDraw3D->Set(114.40957f, 30.460993f);
  view->On3D();
  rt.Step(1.0f / 60.0f);
  // The sun at 09:00 (the sun walk's 17th step), held there.
  view->layoutDraw3D->sunPosIndex = 16;
  view->layoutDraw3D->SunLightMonitor();
  view->layoutDraw3D->CancelInvoke("SunLightMonitor");
  rt.Step(1.0f / 60.0f);
  renderer->Draw(rt);

  engine::Camera* viewCamera = nullptr;
  for (engine::Camera* camera : rt.FindObjectsOfType<engine::Camera>())
    if (camera->targetTexture && camera->isActiveAndEnabled()) viewCamera = camera;  // not the walk-through's
  if (!viewCamera) state.SkipWithError("the 3D view has no camera");
  engine::Transform* eye = viewCamera ? viewCamera->transform() : nullptr;
  // Around the point of its line of sight nearest the middle of what it
  // shows (the model stands in the screen's units, not at the origin), so
  // that the rooms stay in view while it turns.
  const Vector3 from = eye ? eye->position() : Vector3{}, forward = eye ? eye->forward() : Vector3{0, -1, 0};
  Vector3 middle{};
  int shown = 0;
  for (engine::MeshRenderer* r : rt.FindObjectsOfType<engine::MeshRenderer>()) {
    const int layer = r->gameObject()->layer();
    if (!viewCamera || !r->isActiveAndEnabled() || ((viewCamera->cullingMask >> layer) & 1) == 0) continue;
    middle = middle + r->transform()->position();
    ++shown;
  }
  if (shown > 0) middle = middle * (1.0f / static_cast<float>(shown));
  const Vector3 pivot = from + forward * std::max(1.0f, Vector3::Dot(middle - from, forward));
  float angle = 0.0f;
  const auto step = [&] {
    rt.Step(1.0f / 60.0f);
    if (!orbit || !eye) return;
    angle += 0.5f;
    const Vector3 arm = engine::Quaternion::Euler(0, angle, 0) * (from - pivot);
    eye->SetPosition(pivot + arm);
    eye->LookAt(pivot);
  };
  // A few frames first, as the view has had on screen before a finger turns
  // it: the walls settle into their batches and the shadow map is drawn.
  for (int i = 0; i < 4; ++i) {
    step();
    renderer->Draw(rt);
  }
  renderer->Finish();
  TimeFrames(state, *renderer, rt, step);
  state.counters["segments"] = Global::linesManager.Count();
  renderer->renderer().ReleaseAll();
  Global::linesManager.Clear();
}
static void BM_LayoutView3DWithSunShadows(benchmark::State& state) { LayoutView3D(state, false); }
static void BM_LayoutView3DOrbitingWithSunShadows(benchmark::State& state) { LayoutView3D(state, true); }
BENCHMARK(BM_LayoutView3DOrbitingWithSunShadows)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutView3DWithSunShadows)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);
