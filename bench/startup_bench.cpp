// Start-up of the halvorn executable: `halvorn --version`, which loads the
// program and its shared libraries and does nothing else, next to /bin/true
// (the cost of starting any process here), both spawned from this process
// and timed in real time. Output goes to /dev/null.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

bool Run(const char* path, std::vector<const char*> argv) {
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  int status = 0;
  const bool ok = ::posix_spawn(&child, path, &actions, nullptr, const_cast<char* const*>(argv.data()), environ) == 0 &&
                  ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  posix_spawn_file_actions_destroy(&actions);
  return ok;
}

void BM_Startup_HalvornVersion(benchmark::State& state) {
  for (auto _ : state) {
    if (!Run(HALVORN_BINARY, {"halvorn", "--version"})) {
      state.SkipWithError("halvorn --version failed");
      break;
    }
  }
}
BENCHMARK(BM_Startup_HalvornVersion)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Startup_BinTrue(benchmark::State& state) {
  for (auto _ : state) {
    if (!Run("/bin/true", {"true"})) {
      state.SkipWithError("/bin/true failed");
      break;
    }
  }
}
BENCHMARK(BM_Startup_BinTrue)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
