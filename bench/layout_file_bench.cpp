// The layout file: listing 1,000 saved layouts of 50 segments each (what the
// start screen does at start-up), and writing one layout of 1,000 segments
// (the 2D view's save), each on real files in a temporary folder.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "model/Global.h"
#include "storage/FileManager.h"
#include "storage/LayoutWriter.h"

namespace fs = std::filesystem;

namespace {

// A folder under the system's temporary folder, removed at the end.
class BenchFolder {
 public:
  explicit BenchFolder(const std::string& name)
      : path_(fs::temp_directory_path() / ("halvorn-bench-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~BenchFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Fills the shared collection with `count` walls in runs of four, owned by `store`.
void FillCollection(std::deque<Line>& store, int count) {
  LinesManager& lm = Halvorn::Global::linesManager;
  lm.Clear();
  store.clear();
  for (int i = 0; i < count; ++i) {
    Line& line = store.emplace_back();
    line.toolName = i % 7 == 3 ? "单开门" : "墙";
    line.groupID = i / 4;
    line.SetStart({1.234567f * float(i), -0.4367f, 2.5f - 0.01f * float(i)});
    line.SetEnd({1.234567f * float(i + 1), -0.4367f, 2.5f - 0.01f * float(i + 1)});
    lm.Add(&line);
  }
}

LocalDateTime Instant(int n) { return {2019, 1 + n / 100000 % 12, 1 + n / 3600 % 28, n / 60 % 24, n % 60, n / 7 % 60}; }

void BM_GetFiles_1000LayoutsOf50Segments(benchmark::State& state) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  BenchFolder folder("list");
  std::deque<Line> store;
  FillCollection(store, 50);
  // Half of the files in subfolders, as the walk goes into them too.
  for (int i = 0; i < 1000; ++i) {
    const fs::path where = i % 2 ? folder.path() : folder.path() / ("sub" + std::to_string(i % 10));
    LocalDateTime now{2019, 5, 14, 9, i / 60 % 60, i % 60};
    now.day = 1 + i / 3600;
    if (LayoutWriter::SaveDataToLocal(where, "客厅 " + std::to_string(i), "湖北省武汉市洪山区", now, 30.0f,
                                      114.40957f, 30.460993f, Halvorn::Global::linesManager) !=
        LayoutWriter::Result::kWritten) {
      state.SkipWithError("could not write the layouts to list");
      return;
    }
  }
  Halvorn::Global::linesManager.Clear();

  for (auto _ : state) {
    FileManager manager(folder.path());
    const int found = manager.GetFiles();
    if (found != 1000) state.SkipWithError("not every layout was listed");
    benchmark::DoNotOptimize(manager.headers.data());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_GetFiles_1000LayoutsOf50Segments)->Unit(benchmark::kMillisecond);

void BM_SaveDataToLocal_1000Segments(benchmark::State& state) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  BenchFolder folder("write");
  std::deque<Line> store;
  FillCollection(store, 1000);
  int n = 0;
  for (auto _ : state) {
    const LocalDateTime now = Instant(n++);
    if (LayoutWriter::SaveDataToLocal(folder.path(), "客厅", "湖北省武汉市洪山区", now, 30.0f, 114.40957f,
                                      30.460993f, Halvorn::Global::linesManager) != LayoutWriter::Result::kWritten)
      state.SkipWithError("the layout was not written");
    state.PauseTiming();
    fs::remove(folder.path() / LayoutWriter::FileName(now));
    state.ResumeTiming();
  }
  Halvorn::Global::linesManager.Clear();
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_SaveDataToLocal_1000Segments)->Unit(benchmark::kMillisecond);

}  // namespace
