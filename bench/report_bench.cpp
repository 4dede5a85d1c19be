// Room quantities and the sunlight of every window for a 200-segment
// layout with 20 windows: 20 rooms of 10 segments (walls, a door, a south
// window) in a grid of 5 rows and 4 columns, 0.6 m apart, so that every
// window but the front row's looks at the back of the next room. Both
// standard days at one-minute steps (480 + 360 minutes), three sample points
// per window. Then the A4 PDF report of the same layout (plan, quantities,
// sunlight table and sun-path chart), from the built report to its bytes.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/Line.h"
#include "documents/ReportPdf.h"
#include "quantities/Report.h"

namespace {

struct Seg {
  const char* tool;
  float x0, z0, x1, z1;
};

// `columns` rooms a row; the default is the 200-segment grid.
// `columns` rooms a row, `pitch` metres from row to row; the default is the
// 200-segment grid.
std::vector<std::unique_ptr<Line>> GridLayout(int rows = 5, int columns = 4, float pitch = 3.6f) {
  const std::vector<Seg> room{{"墙", 0, 0, 1, 0},       {"窗", 1, 0, 2.5f, 0},    {"墙", 2.5f, 0, 4, 0},
                              {"墙", 4, 0, 4, 1.5f},    {"墙", 4, 1.5f, 4, 3},    {"墙", 4, 3, 2, 3},
                              {"墙", 2, 3, 0, 3},       {"墙", 0, 3, 0, 2},       {"单开门", 0, 2, 0, 1.1f},
                              {"墙", 0, 1.1f, 0, 0}};
  std::vector<std::unique_ptr<Line>> lines;
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < columns; ++col) {
      const float ox = col * 4.6f, oz = row * pitch;
      for (const Seg& s : room) {
        auto line = std::make_unique<Line>();
        line->toolName = s.tool;
        line->groupID = row * columns + col;
        line->SetStart({ox + s.x0, 0, oz + s.z0});
        line->SetEnd({ox + s.x1, 0, oz + s.z1});
        lines.push_back(std::move(line));
      }
    }
  return lines;
}

Header GridHeader() {
  Header header;
  header.name = "阳光花园";
  header.address = "湖北省武汉市洪山区";
  header.dateTime = "2026-03-01 10:00:00";
  header.latitude = 30.46f;
  header.longitude = 114.41f;
  header.angle = 20.0f;
  return header;
}

void BM_QuantitiesAndSunlight(benchmark::State& state) {
  const auto owned = GridLayout();
  std::vector<const Line*> lines;
  for (const auto& l : owned) lines.push_back(l.get());
  const Header header = GridHeader();
  size_t windows = 0, passing = 0;
  for (auto _ : state) {
    const quantities::Report report = quantities::Report::Build(header, lines, {});
    windows = report.sunlight.windows.size();
    passing = 0;
    for (const quantities::WindowSun& w : report.sunlight.windows) passing += w.days[0].pass.value_or(false);
    benchmark::DoNotOptimize(report.sunlight.rooms.data());
  }
  state.counters["segments"] = static_cast<double>(lines.size());
  state.counters["windows"] = static_cast<double>(windows);
  // The front row has the sun; the rows behind stand in the next room's shade.
  state.counters["dahanPass"] = static_cast<double>(passing);
}
BENCHMARK(BM_QuantitiesAndSunlight)->Unit(benchmark::kMillisecond);

void BM_ReportPdf(benchmark::State& state) {
  const auto owned = GridLayout();
  std::vector<const Line*> lines;
  for (const auto& l : owned) lines.push_back(l.get());
  const quantities::Report report = quantities::Report::Build(GridHeader(), lines, {});
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> pdf = documents::ReportPdf::Render(report);
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond);

// The whole `halvorn report -o x.pdf` of a large layout, from the segments to
// the PDF's bytes: 1,000 rooms (10,000 segments, 1,000 windows) in a grid of
// 25 rows and 40 columns, the rows 9 m apart, so that most windows look far
// over the rooms in front and a ray passes many walls before it is blocked
// or clear; the quantities, the sunlight of every window on both standard
// days, and every page. It should stay under 3 s.
void BM_ReportPdfOfTenThousandSegments(benchmark::State& state) {
  const auto owned = GridLayout(25, 40, 9.0f);
  std::vector<const Line*> lines;
  for (const auto& l : owned) lines.push_back(l.get());
  const Header header = GridHeader();
  size_t bytes = 0;
  for (auto _ : state) {
    const quantities::Report report = quantities::Report::Build(header, lines, {});
    const std::vector<std::uint8_t> pdf = documents::ReportPdf::Render(report);
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["segments"] = static_cast<double>(lines.size());
  state.counters["kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_ReportPdfOfTenThousandSegments)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
