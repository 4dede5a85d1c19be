// Accuracy, not speed: each room measured by its scenario on a noisy phone,
// over 20 seeds, with the app's aids against noise on and off. The counters
// are the worst over the seeds: wall_cm (a wall's length error, cm),
// area_pct (the floor area's error, %) and north_deg (the north angle's
// error, degrees). Each run plays whole scenarios, so it runs once. The
// third argument: 2 every aid, 1 all but the snap onto the walls, 0 none.
//
//   build-bench/bench/accuracy_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "RoomAccuracy.h"
#include "ar/MeasuringAids.h"
#include "engine/Log.h"

namespace {

constexpr int kSeeds = 20;

struct Preset {
  const char* name;
  float hitJitter, planeTilt, headingJitter, driftPerMetre;
};
const Preset kPresets[] = {
    {"noise off", 0, 0, 0, 0},
    {"jitter 1.5cm tilt 1deg heading 3deg", 0.015f, 1.0f, 3.0f, 0},
    {"the same and drift 0.2%", 0.015f, 1.0f, 3.0f, 0.002f},
};

void BM_Accuracy(benchmark::State& state) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  const cli::AccuracyRoom& room = cli::AccuracyRooms()[static_cast<size_t>(state.range(0))];
  const Preset& preset = kPresets[state.range(1)];
  // 2: every aid; 1: every aid but the snap onto the walls; 0: none.
  const int aids = static_cast<int>(state.range(2));
  Preview::MeasuringAids::SetAll(aids > 0);
  Preview::MeasuringAids::wallSnap = aids == 2;
  double wall = 0, area = 0, north = 0;
  for (auto _ : state) {
    for (int seed = 0; seed < kSeeds; ++seed) {
      tracking::TrackingNoise noise;
      noise.seed = static_cast<std::uint32_t>(seed);
      noise.hitJitter = preset.hitJitter;
      noise.planeTilt = preset.planeTilt;
      noise.headingJitter = preset.headingJitter;
      noise.driftPerMetre = preset.driftPerMetre;
      const cli::AccuracyResult r = cli::MeasureRoom(room, noise, HALVORN_SOURCE_DIR);
      if (!r.ok) {
        state.SkipWithError(r.problem.c_str());
        Preview::MeasuringAids::SetAll(true);
        return;
      }
      wall = std::max(wall, r.worstWallError);
      area = std::max(area, r.areaError);
      north = std::max(north, r.northError);
    }
  }
  Preview::MeasuringAids::SetAll(true);
  state.counters["wall_cm"] = wall * 100.0;
  state.counters["area_pct"] = area * 100.0;
  state.counters["north_deg"] = north;
  static const char* const kAids[] = {", no aids", ", steady reticle and compass", ", every aid"};
  state.SetLabel(room.name + ", " + preset.name + kAids[aids]);
}

void Arguments(benchmark::internal::Benchmark* b) {
  for (int room = 0; room < static_cast<int>(cli::AccuracyRooms().size()); ++room)
    for (int preset = 0; preset < static_cast<int>(std::size(kPresets)); ++preset)
      for (int aids : {2, 1, 0}) b->Args({room, preset, aids});
}

}  // namespace

BENCHMARK(BM_Accuracy)->Apply(Arguments)->Iterations(1)->Unit(benchmark::kSecond);
