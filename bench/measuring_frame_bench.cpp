// One measuring frame of the model layer with N segments collected: snap
// the aim point against the collection, move the open segment's end, and
// run the frame in which the open segment redraws its tube and label.

#include <benchmark/benchmark.h>

#include <functional>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "model/Global.h"
#include "scenes/SegmentTemplate.h"

using engine::Vector3;
using Halvorn::Global;

namespace {

// N finished 0.5 m walls in a zig-zag away from the aim point, plus one open
// segment starting at the origin.
struct Room {
  engine::Runtime rt;
  Line* open = nullptr;

  explicit Room(int n) {
    Global::linesManager.Clear();
    const engine::Template segment = scenes::SegmentTemplate();
    auto make = [&] {
      Line* l = engine::Instantiate(segment, nullptr)->GetComponent<Line>();
      l->toolName = "墙";
      return l;
    };
    for (int i = 0; i < n; ++i) {
      Line* l = make();
      const float x = static_cast<float>(i % 100) * 0.5f;
      const float z = 10.0f + static_cast<float>(i / 100) * 0.5f;
      l->Set({x, 0, z});
      l->Set({x + 0.5f, 0, z + 0.25f});
      Global::linesManager.Add(l);
    }
    open = make();
    open->Set({0, 0, 0});
    rt.Step(1.0f / 60.0f);
  }
  ~Room() { Global::linesManager.Clear(); }
};

}  // namespace

// The whole frame: snap, move the open end, run the frame that redraws it.
static void BM_MeasuringFrame(benchmark::State& state) {
  Room room(static_cast<int>(state.range(0)));
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.001f;
    Vector3 aim{1.0f + t, 0, 0.5f};
    benchmark::DoNotOptimize(Global::linesManager.JudgeCross(std::ref(aim)));
    room.open->SetEnd(aim);
    room.rt.Step(1.0f / 60.0f);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MeasuringFrame)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

// The snap alone: one pass over the collection.
static void BM_Snap(benchmark::State& state) {
  Room room(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Vector3 aim{1.0f, 0, 0.5f};
    benchmark::DoNotOptimize(Global::linesManager.JudgeCross(std::ref(aim)));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Snap)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

// The frame alone: the open segment's new tube and label among N segments.
static void BM_RedrawFrame(benchmark::State& state) {
  Room room(static_cast<int>(state.range(0)));
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.001f;
    room.open->SetEnd({1.0f + t, 0, 0.5f});
    room.rt.Step(1.0f / 60.0f);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RedrawFrame)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();
