// Ear clipping of non-convex floor outlines of N corners: a star (corners
// alternating between two radii) and a comb (narrow teeth on a spine, many
// reflex corners that block ears). Both are given clockwise, as rooms
// measured clockwise are, so the ring is reversed first.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/Vector2.h"
#include "layout/Triangulator.h"

using engine::Vector2;

namespace {

std::vector<Vector2> Star(int n) {
  std::vector<Vector2> p;
  for (int i = n - 1; i >= 0; --i) {
    const double a = 2.0 * 3.14159265358979 * i / n;
    const double r = (i % 2 == 0) ? 10.0 : 4.0;
    p.emplace_back(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)));
  }
  return p;
}

// (n - 2) / 4 teeth of 4 corners each, plus the spine's two ends; the
// corners left over sag the spine slightly, as convex corners.
std::vector<Vector2> Comb(int n) {
  const int teeth = (n - 2) / 4;
  const int sag = (n - 2) % 4;
  std::vector<Vector2> p = {{0.0f, 0.0f}};
  for (int j = 1; j <= sag; ++j) {
    const float s = static_cast<float>(j) / static_cast<float>(sag + 1);
    p.emplace_back(s * static_cast<float>(teeth), -0.8f * s * (1.0f - s));
  }
  p.emplace_back(static_cast<float>(teeth), 0.0f);
  for (int t = teeth - 1; t >= 0; --t) {
    const float x = static_cast<float>(t);
    p.insert(p.end(), {{x + 1.0f, 3.0f}, {x + 0.5f, 3.0f}, {x + 0.5f, 1.0f}, {x, 1.0f}});
  }
  return {p.rbegin(), p.rend()};
}

void Run(benchmark::State& state, const std::vector<Vector2>& outline) {
  const Triangulator triangulator(outline);
  size_t triangles = 0;
  for (auto _ : state) {
    std::vector<int> indices = triangulator.Triangulate();
    triangles = indices.size() / 3;
    benchmark::DoNotOptimize(indices.data());
  }
  if (triangles + 2 != outline.size()) state.SkipWithError("outline was not cut completely");
  state.counters["corners"] = static_cast<double>(outline.size());
  state.SetComplexityN(static_cast<int64_t>(outline.size()));
}

void BM_TriangulateStar(benchmark::State& state) { Run(state, Star(static_cast<int>(state.range(0)))); }
void BM_TriangulateComb(benchmark::State& state) { Run(state, Comb(static_cast<int>(state.range(0)))); }

}  // namespace

BENCHMARK(BM_TriangulateStar)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Complexity();
BENCHMARK(BM_TriangulateComb)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Complexity();
