// Building the 3D model of a layout of 500 segments in 50 closed runs, as
// the first press of the 3D button does: camera, centring, sun path, 50
// floors, joint posts and every element. Target: at most 50 ms.

#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

#include "device/LocalClock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "layout/Layout.h"
#include "layout/LayoutDraw3D.h"
#include "model/Global.h"
#include "model/Line.h"
#include "scenes/LayoutTemplate.h"

using engine::Vector3;

namespace {

struct Segment {
  const char* tool;
  float x0, z0, x1, z1;
};

// One 4 x 3 room of ten segments: walls with a door, a window, a French
// window and a sliding door in them, closed at the first corner.
constexpr Segment kRoom[] = {
    {"墙", 0, 0, 1.5f, 0},   {"单开门", 1.5f, 0, 2.5f, 0}, {"墙", 2.5f, 0, 4, 0},
    {"墙", 4, 0, 4, 1},      {"窗", 4, 1, 4, 2.5f},        {"墙", 4, 2.5f, 4, 3},
    {"落地窗", 4, 3, 2.5f, 3}, {"墙", 2.5f, 3, 0, 3},      {"推拉门", 0, 3, 0, 1.5f},
    {"墙", 0, 1.5f, 0, 0},
};

void FillFiftyRooms(std::deque<Line>& store) {
  Halvorn::Global::linesManager.Clear();
  for (int room = 0; room < 50; ++room) {
    const float ox = 6.0f * static_cast<float>(room % 10), oz = 5.0f * static_cast<float>(room / 10);
    for (const Segment& s : kRoom) {
      Line& l = store.emplace_back();
      l.toolName = s.tool;
      l.SetStart({ox + s.x0, 0, oz + s.z0});
      l.SetEnd({ox + s.x1, 0, oz + s.z1});
      l.bEnd = true;
      l.groupID = room;
      Halvorn::Global::linesManager.Add(&l);
    }
  }
}

}  // namespace

static void BM_BuildLayoutModel(benchmark::State& state) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  device::LocalClock::SetFixedZone("Asia/Shanghai");
  engine::Runtime rt;
  std::deque<Line> store;
  FillFiftyRooms(store);
  size_t pieces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::GameObject* screen = engine::Instantiate(scenes::LayoutTemplate());
    LayoutDraw3D* builder = screen->GetComponent<Layout>()->layoutDraw3D;
    state.ResumeTiming();

    builder->Draw();

    state.PauseTiming();
    if (!builder->bDraw) {
      state.SkipWithError("the model was not built");
      break;
    }
    pieces = rt.objectCount();
    rt.DestroyImmediate(screen);
    state.ResumeTiming();
  }
  state.counters["segments"] = static_cast<double>(Halvorn::Global::linesManager.Count());
  state.counters["sceneObjects"] = static_cast<double>(pieces);
  Halvorn::Global::linesManager.Clear();
  device::LocalClock::SetFixedZone(std::nullopt);
}
BENCHMARK(BM_BuildLayoutModel)->Unit(benchmark::kMillisecond);
