// Whole commands on huge layouts, from reading the layout file to the
// written output: `halvorn plan` as PNG and DXF and `halvorn report` as PDF
// on one closed run of 100,000 half-metre walls (a ring 8 km round, a window
// every 1,000 segments), and the PDF report of the sample room whose name
// is 15 MB long. Each should take well under 10 s.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "PlanCommand.h"
#include "ReportCommand.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
  static const fs::path folder = [] {
    const fs::path f = fs::temp_directory_path() / ("halvorn-huge-bench-" + std::to_string(::getpid()));
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

std::string Header(const std::string& name) {
  return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Layout>\n  <Attribute name=\"" + name +
         "\" address=\"湖北省武汉市\" time=\"2026-12-23 09:00:00\" angle=\"0\" longtitude=\"114.40957\" "
         "latitude=\"30.46099\" />\n  <Data>\n";
}

// One closed ring of `segments` walls, 0.5 m each, every 1,000th a window.
const fs::path& Ring(int segments) {
  static const fs::path path = [segments] {
    const fs::path p = Folder() / "ring.yxml";
    std::ofstream out(p, std::ios::binary);
    out << Header("环");
    const double radius = segments * 0.5 / (2 * M_PI);
    auto at = [&](int i) {
      const double a = 2 * M_PI * (i % segments) / segments;
      return std::pair{radius * std::cos(a), radius * std::sin(a)};
    };
    for (int i = 0; i < segments; ++i) {
      const auto [x0, z0] = at(i);
      const auto [x1, z1] = at(i + 1);
      out << "    <Line name=\"" << (i % 1000 == 0 ? "窗" : "墙") << "\" id=\"0\">\n      <Start x=\"" << x0
          << "\" y=\"0\" z=\"" << z0 << "\" />\n      <End x=\"" << x1 << "\" y=\"0\" z=\"" << z1
          << "\" />\n    </Line>\n";
    }
    out << "  </Data>\n</Layout>\n";
    return p;
  }();
  return path;
}

// The sample room with a name of `bytes` bytes.
const fs::path& HugeName(size_t bytes) {
  static const fs::path path = [bytes] {
    std::ifstream in(std::string(HALVORN_SOURCE_DIR) + "/assets/layouts/every-tool.yxml", std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    const std::string from = "name=\"样板间\"";
    text.replace(text.find(from), from.size(), "name=\"" + std::string(bytes, 'N') + "\"");
    const fs::path p = Folder() / "huge-name.yxml";
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }();
  return path;
}

void Quiet() { engine::Log::SetStderrLevel(engine::LogLevel::Error); }

void BM_PlanOfARing(benchmark::State& state, const char* extension) {
  Quiet();
  const fs::path layout = Ring(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::ostringstream out, err;
    const int code = cli::RunPlan({layout.string(), (Folder() / ("ring." + std::string(extension))).string()}, out, err);
    if (code != 0) state.SkipWithError(err.str().c_str());
  }
  state.counters["segments"] = static_cast<double>(state.range(0));
}
BENCHMARK_CAPTURE(BM_PlanOfARing, png, "png")->Arg(100'000)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PlanOfARing, dxf, "dxf")->Arg(100'000)->Unit(benchmark::kSecond);

void BM_ReportOfARing(benchmark::State& state) {
  Quiet();
  const fs::path layout = Ring(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::ostringstream out, err;
    if (cli::RunReport({layout.string(), (Folder() / "ring.pdf").string()}, out, err) != 0)
      state.SkipWithError(err.str().c_str());
  }
  state.counters["segments"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ReportOfARing)->Arg(100'000)->Unit(benchmark::kSecond);

void BM_ReportWithAHugeName(benchmark::State& state) {
  Quiet();
  const fs::path layout = HugeName(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    std::ostringstream out, err;
    if (cli::RunReport({layout.string(), (Folder() / "huge-name.pdf").string()}, out, err) != 0)
      state.SkipWithError(err.str().c_str());
  }
}
BENCHMARK(BM_ReportWithAHugeName)->Arg(15'000'000)->Unit(benchmark::kSecond);

}  // namespace
