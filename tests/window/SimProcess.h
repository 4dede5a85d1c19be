#pragma once
// `halvorn sim` as a child process on a given display, its journal (stdout
// and stderr, a line each) read along as it runs.

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace simtest {

class SimProcess {
 public:
  // Starts HALVORN_BINARY sim with `args`; `display` empty runs it without
  // DISPLAY. ok() is false when it cannot be started.
  SimProcess(const std::string& display, const std::vector<std::string>& args);
  ~SimProcess();  // kills it when still running
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  bool ok() const { return pid_ > 0; }
  // The first line at or after line `from` that contains `text`, waiting up
  // to `seconds` for it; std::nullopt when it did not come. `index` gets its
  // number, for waiting on a later line next.
  std::optional<std::string> WaitForLine(const std::string& text, double seconds, size_t from = 0,
                                         size_t* index = nullptr);
  size_t lineCount();
  // The exit status, waiting up to `seconds`; -1 (and the process killed)
  // when it did not end, -2 when a signal ended it.
  int WaitForExit(double seconds);
  // Everything it printed so far, for failure messages.
  std::string journal();

 private:
  void Read(int fd);

  pid_t pid_ = -1;
  std::optional<int> status_;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  bool eof_ = false;
};

}  // namespace simtest
