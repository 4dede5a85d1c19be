// The sunlight of every window of a large layout, as `halvorn sun --layout`
// and `halvorn report` compute it: rooms of 10 segments (walls, a door, a
// south window) in a square grid, 0.6 m apart, so every window but the front
// row's looks at the back of the next room; and the same rooms in one row,
// where every window looks out unshaded, so every ray runs out of the
// layout without meeting a solid (the case that costs most when each ray
// is tried against every solid). Both standard days at one-minute steps,
// three sample points per window. The argument is the number of segments;
// the time should grow about linearly with it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/Line.h"
#include "quantities/LayoutQuantities.h"
#include "quantities/SunlightAnalysis.h"

namespace {

struct Seg {
  const char* tool;
  float x0, z0, x1, z1;
};

// Rooms of ten segments, `columns` to a row (0 for a square grid).
std::vector<std::unique_ptr<Line>> GridLayout(int segments, int columns = 0) {
  const std::vector<Seg> room{{"墙", 0, 0, 1, 0},    {"窗", 1, 0, 2.5f, 0}, {"墙", 2.5f, 0, 4, 0}, {"墙", 4, 0, 4, 1.5f},
                              {"墙", 4, 1.5f, 4, 3}, {"墙", 4, 3, 2, 3},    {"墙", 2, 3, 0, 3},    {"墙", 0, 3, 0, 2},
                              {"单开门", 0, 2, 0, 1.1f}, {"墙", 0, 1.1f, 0, 0}};
  const int rooms = segments / static_cast<int>(room.size());
  if (columns <= 0) columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(rooms))));
  std::vector<std::unique_ptr<Line>> lines;
  for (int r = 0; r < rooms; ++r) {
    const float ox = (r % columns) * 4.6f, oz = (r / columns) * 3.6f;
    for (const Seg& s : room) {
      auto line = std::make_unique<Line>();
      line->toolName = s.tool;
      line->groupID = r;
      line->SetStart({ox + s.x0, 0, oz + s.z0});
      line->SetEnd({ox + s.x1, 0, oz + s.z1});
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

void Analyse(benchmark::State& state, const std::vector<std::unique_ptr<Line>>& owned) {
  std::vector<const Line*> lines;
  for (const auto& l : owned) lines.push_back(l.get());
  const quantities::WallDimensions walls = quantities::WallDimensions::OfModel();
  const std::vector<quantities::RoomQuantities> rooms = quantities::LayoutQuantities::Compute(lines, walls);
  const quantities::SunPlace place{30.46, 114.41, 20.0};
  const std::vector<quantities::SunlightDay> days{quantities::SunlightDay::Dahan(2026, 2.0),
                                                  quantities::SunlightDay::Dongzhi(2026)};
  size_t windows = 0, passing = 0;
  for (auto _ : state) {
    const quantities::SunlightResult result = quantities::SunlightAnalysis::Analyse(rooms, walls, place, days);
    windows = result.windows.size();
    passing = 0;
    for (const quantities::WindowSun& w : result.windows) passing += w.days[0].pass.value_or(false);
    benchmark::DoNotOptimize(result.rooms.data());
  }
  state.counters["windows"] = static_cast<double>(windows);
  state.counters["dahanPass"] = static_cast<double>(passing);
}
void BM_SunlightOfLayout(benchmark::State& state) { Analyse(state, GridLayout(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_SunlightOfLayout)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SunlightOfOneRow(benchmark::State& state) {
  const int segments = static_cast<int>(state.range(0));
  Analyse(state, GridLayout(segments, segments / 10));
}
BENCHMARK(BM_SunlightOfOneRow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
