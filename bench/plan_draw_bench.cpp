// The 2D plan renderer drawing and encoding a 1080 x 1920 plan of rooms of
// 10 segments each (walls, a door, a window, a railing), fed through the
// bridge as the layout screen feeds it. Each iteration is one "draw" plus
// "getBitmap".

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bridge/JavaObject.h"
#include "bridge/Registry.h"
#include "layout2d/Layout2dPlugin.h"

namespace {

struct Corner {
  const char* tool;  // tool of the segment ending here
  float x, y;
};

// One 4 x 3 m room at (ox, oy), as the app hands points over: last end first.
void AddRoom(const bridge::JavaObject& plan, float ox, float oy, int group) {
  const std::vector<Corner> ends{{"墙", 1.0f, 0},    {"单开门", 1.9f, 0}, {"墙", 4, 0},      {"墙", 4, 0.8f},
                                 {"窗", 4, 2.3f},     {"墙", 4, 3},        {"墙", 2.5f, 3},   {"栏杆", 0.5f, 3},
                                 {"墙", 0, 3},        {"墙", 0, 0}};
  for (size_t i = ends.size(); i-- > 0;) plan.Call("addPoint", ends[i].tool, ox + ends[i].x, oy + ends[i].y, group);
  plan.Call("addPoint", ends.front().tool, ox, oy, group);
}

void BM_PlanDrawAndEncode(benchmark::State& state) {
  bridge::Registry registry;
  layout2d::RegisterLayout2dPlugin(registry, {});
  bridge::JavaObject plan(registry, "com.nimbrel.layout2d.LayoutDraw2D");
  plan.Call("init", 1080, 1920, -30.0f);
  plan.Call("Set", "阳光花园 3栋 1201室", "湖北省武汉市洪山区关山大道 1 号", "2024-05-06 14:30:00");
  int segments = 0;
  const int cols = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col) {
      AddRoom(plan, static_cast<float>(col) * 4.6f, static_cast<float>(row) * 3.6f, row * cols + col);
      segments += 10;
    }
  size_t bytes = 0;
  for (auto _ : state) {
    plan.Call("draw");
    const bridge::Bytes png = plan.CallBytes("getBitmap");
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["segments"] = segments;
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
// 4 x 5 rooms (200 segments); 14 x 15 rooms (2,100 segments), where most
// labels find no room beside their segments and search for a free place.
BENCHMARK(BM_PlanDrawAndEncode)->Args({4, 5})->Args({14, 15})->Unit(benchmark::kMillisecond);

}  // namespace
