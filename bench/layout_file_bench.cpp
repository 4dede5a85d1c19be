// The layout file: listing 1,000 saved layouts of 50 segments each (what the
// start screen does at start-up, and `halvorn list` in full next to
// `xmllint --noout` on the same files), and writing one layout of 1,000
// segments (the 2D view's save), each on real files in a temporary folder.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ListCommand.h"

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

// 1,000 layouts of 50 segments, half of them in subfolders (the walk goes
// into them too), written once per run and shared by the listing benchmarks.
class ListingFolder {
 public:
  static const ListingFolder& Get() {
    static const ListingFolder folder;
    return folder;
  }
  const fs::path& path() const { return folder_.path(); }
  const std::vector<std::string>& files() const { return files_; }
  bool ok() const { return ok_; }

 private:
  ListingFolder() : folder_("list") {
    std::deque<Line> store;
    FillCollection(store, 50);
    for (int i = 0; i < 1000 && ok_; ++i) {
      const fs::path where = i % 2 ? folder_.path() : folder_.path() / ("sub" + std::to_string(i % 10));
      LocalDateTime now{2019, 5, 14, 9, i / 60 % 60, i % 60};
      now.day = 1 + i / 3600;
      ok_ = LayoutWriter::SaveDataToLocal(where, "客厅 " + std::to_string(i), "湖北省武汉市洪山区", now, 30.0f,
                                          114.40957f, 30.460993f, Halvorn::Global::linesManager) ==
            LayoutWriter::Result::kWritten;
      files_.push_back((where / LayoutWriter::FileName(now)).string());
    }
    Halvorn::Global::linesManager.Clear();
  }

  BenchFolder folder_;
  std::vector<std::string> files_;
  bool ok_ = true;
};

void BM_GetFiles_1000LayoutsOf50Segments(benchmark::State& state) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  const ListingFolder& folder = ListingFolder::Get();
  if (!folder.ok()) state.SkipWithError("could not write the layouts to list");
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

// `halvorn list` in full: the walk, every header and segment count, the text.
void BM_ListCommand_1000LayoutsOf50Segments(benchmark::State& state) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  const ListingFolder& folder = ListingFolder::Get();
  if (!folder.ok()) state.SkipWithError("could not write the layouts to list");
  for (auto _ : state) {
    std::ostringstream out, err;
    if (cli::RunList({folder.path().string(), false}, out, err) != 0 ||
        out.str().find("50 segments") == std::string::npos)
      state.SkipWithError("the listing failed");
    benchmark::DoNotOptimize(out.str().size());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_ListCommand_1000LayoutsOf50Segments)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: `xmllint --noout` parsing the same 1,000 files in one
// process (real time, as it runs in a child). Skipped without xmllint.
void BM_XmllintNoout_SameFiles(benchmark::State& state) {
  const ListingFolder& folder = ListingFolder::Get();
  const char* xmllint = "/usr/bin/xmllint";
  if (::access(xmllint, X_OK) != 0) {
    state.SkipWithError("no /usr/bin/xmllint (Debian package libxml2-utils)");
    return;
  }
  std::vector<char*> argv{const_cast<char*>("xmllint"), const_cast<char*>("--noout")};
  for (const std::string& f : folder.files()) argv.push_back(const_cast<char*>(f.c_str()));
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t child = 0;
    int status = 0;
    if (::posix_spawn(&child, xmllint, nullptr, nullptr, argv.data(), environ) != 0 ||
        ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("xmllint failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_XmllintNoout_SameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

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
