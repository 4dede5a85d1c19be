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

static void BM_MeasuringFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Runtime rt;
  Global::linesManager.Clear();
  const engine::Template segment = scenes::SegmentTemplate();
  auto make = [&] { return engine::Instantiate(segment, nullptr)->GetComponent<Line>(); };

  // A zig-zag of finished walls, 0.5 m each, away from the aim point.
  for (int i = 0; i < n; ++i) {
    Line* l = make();
    l->toolName = "墙";
    const float x = static_cast<float>(i % 100) * 0.5f;
    const float z = 10.0f + static_cast<float>(i / 100) * 0.5f;
    l->Set({x, 0, z});
    l->Set({x + 0.5f, 0, z + 0.25f});
    Global::linesManager.Add(l);
  }
  Line* open = make();
  open->toolName = "墙";
  open->Set({0, 0, 0});
  rt.Step(1.0f / 60.0f);

  float t = 0.0f;
  for (auto _ : state) {
    t += 0.001f;
    Vector3 aim{1.0f + t, 0, 0.5f};
    benchmark::DoNotOptimize(Global::linesManager.JudgeCross(std::ref(aim)));
    open->SetEnd(aim);
    rt.Step(1.0f / 60.0f);
  }
  state.SetComplexityN(n);
  Global::linesManager.Clear();
}
BENCHMARK(BM_MeasuringFrame)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();
