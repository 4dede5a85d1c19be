// Peak heap memory of `halvorn model` on a layout of 5,000 segments (500
// rooms of ten segments: walls, a door, a window, a French window and a
// sliding door each): reading the file, building the 3D model and writing
// the .glb. Counted by this program's own operator new and delete, so the
// figure is the same on every machine. Target: at most 5 KB a segment.
// Also reports the size of the .glb written.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <new>
#include <sstream>
#include <string>

#include "ModelCommand.h"
#include "engine/Log.h"
#include "model/Global.h"
#include "model/Line.h"
#include "storage/LayoutWriter.h"

namespace fs = std::filesystem;

namespace {

std::atomic<size_t> liveBytes{0};
std::atomic<size_t> peakBytes{0};

void* Allocate(size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  const size_t now = liveBytes += malloc_usable_size(p);
  size_t peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void Release(void* p) {
  if (!p) return;
  liveBytes -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }

namespace {

struct Segment {
  const char* tool;
  float x0, z0, x1, z1;
};

constexpr Segment kRoom[] = {
    {"墙", 0, 0, 1.5f, 0},   {"单开门", 1.5f, 0, 2.5f, 0}, {"墙", 2.5f, 0, 4, 0},
    {"墙", 4, 0, 4, 1},      {"窗", 4, 1, 4, 2.5f},        {"墙", 4, 2.5f, 4, 3},
    {"落地窗", 4, 3, 2.5f, 3}, {"墙", 2.5f, 3, 0, 3},      {"推拉门", 0, 3, 0, 1.5f},
    {"墙", 0, 1.5f, 0, 0},
};
constexpr int kRooms = 500;

// Writes the layout file through the real writer; returns its path.
fs::path WriteLayout(const fs::path& folder) {
  std::deque<Line> store;
  LinesManager& lines = Halvorn::Global::linesManager;
  lines.Clear();
  for (int room = 0; room < kRooms; ++room) {
    const float ox = 6.0f * static_cast<float>(room % 25), oz = 5.0f * static_cast<float>(room / 25);
    for (const Segment& s : kRoom) {
      Line& l = store.emplace_back();
      l.toolName = s.tool;
      l.SetStart({ox + s.x0, 0, oz + s.z0});
      l.SetEnd({ox + s.x1, 0, oz + s.z1});
      l.groupID = room;
      lines.Add(&l);
    }
  }
  const LocalDateTime now{2019, 5, 14, 9, 30, 12};
  const bool written = LayoutWriter::SaveDataToLocal(folder, "Big", "", now, 30.0f, 114.40957f, 30.460993f, lines) ==
                       LayoutWriter::Result::kWritten;
  lines.Clear();
  return written ? folder / LayoutWriter::FileName(now) : fs::path();
}

void BM_ModelCommandPeakMemory_5000Segments(benchmark::State& state) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  const fs::path folder = fs::temp_directory_path() / ("halvorn-bench-model-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path input = WriteLayout(folder);
  if (input.empty()) state.SkipWithError("could not write the layout");
  const fs::path output = folder / "model.glb";
  double perSegment = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    const size_t before = liveBytes.load();
    peakBytes = before;
    if (cli::RunModel({input.string(), output.string(), "10:00", "2019-06-21", "Asia/Shanghai"}, out, err) != 0) {
      state.SkipWithError(("halvorn model failed: " + err.str()).c_str());
      break;
    }
    perSegment = static_cast<double>(peakBytes.load() - before) / (kRooms * std::size(kRoom));
  }
  state.counters["peakBytesPerSegment"] = perSegment;
  std::error_code ec;
  state.counters["glbBytes"] = static_cast<double>(fs::file_size(output, ec));
  fs::remove_all(folder, ec);
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_ModelCommandPeakMemory_5000Segments)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
