/*
 * Starts the program under test with posix_spawn and collects its output while it runs. The
 * constructor joins the child's stdout and stderr to one pipe, and a reader thread splits what
 * arrives into lines. That thread and the waiting methods share the lines and the end flag under
 * one mutex, with a condition variable to announce news. The process id and exit status stay
 * outside the mutex, so the waiting calls and the destructor belong on one thread.
 */
#include "SimProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

extern char** environ;

namespace simtest {
namespace {

using Clock = std::chrono::steady_clock;

// Builds the null-terminated array that posix_spawn expects. The pointers refer into `strings`,
// which must outlive the result unchanged.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

SimProcess::SimProcess(const std::string& display, const std::vector<std::string>& args) {
  std::vector<std::string> all{HALVORN_BINARY, "sim"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<std::string> env;
  // Both variables are left out of the copy and set anew below, so neither can appear twice with
  // different values.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "LP_NUM_THREADS=", 15) != 0) env.emplace_back(*e);
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  env.push_back("LP_NUM_THREADS=1");  // tests run side by side on few cores: one drawing thread each

  int out[2];
  if (pipe(out) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  std::vector<char*> argv = Pointers(all), envp = Pointers(env);
  if (posix_spawn(&pid_, all[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end: while it stays open, the reader never sees the end of the
  // pipe.
  close(out[1]);
  if (pid_ <= 0) {
    close(out[0]);
    return;
  }
  reader_ = std::thread([this, fd = out[0]] { Read(fd); });
}

SimProcess::~SimProcess() {
  // A set status means the child was already reaped, and its id may by now belong to another
  // process.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  // Comes after the kill, which closes the child's end of the pipe and lets the reader finish.
  if (reader_.joinable()) reader_.join();
}

void SimProcess::Read(int fd) {
  std::string partial;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A read can stop in mid-line: "ab\ncd" stores "ab" and keeps "cd" until more comes.
    partial.append(buf, static_cast<size_t>(n));
    for (size_t nl; (nl = partial.find('\n')) != std::string::npos; partial.erase(0, nl + 1))
      lines_.push_back(partial.substr(0, nl));
    changed_.notify_all();
  }
  close(fd);
  std::lock_guard<std::mutex> lock(mutex_);
  // Keeps a last line that had no newline.
  if (!partial.empty()) lines_.push_back(partial);
  eof_ = true;
  changed_.notify_all();
}

std::optional<std::string> SimProcess::WaitForLine(const std::string& text, double seconds, size_t from,
                                                   size_t* index) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  // `i` carries over between wakeups, so lines already searched are not searched again.
  for (size_t i = from;; ) {
    for (; i < lines_.size(); ++i)
      if (lines_[i].find(text) != std::string::npos) {
        if (index) *index = i;
        return lines_[i];
      }
    if (eof_ || changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
      // Lines may have arrived just as the wait timed out, so the rest is searched once more
      // before giving up.
      for (; i < lines_.size(); ++i)
        if (lines_[i].find(text) != std::string::npos) {
          if (index) *index = i;
          return lines_[i];
        }
      return std::nullopt;
    }
  }
}

size_t SimProcess::lineCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_.size();
}

int SimProcess::WaitForExit(double seconds) {
  if (pid_ <= 0) return -1;
  // A child can be reaped only once, so later calls return the stored status.
  if (status_) return *status_;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  int status = 0;
  // With WNOHANG, 0 means still running, so this polls every 20 ms until the deadline.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      status_ = -1;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
  // The child has gone, but the reader may not have taken its last lines yet:
  // wait (briefly) for the pipe's end so journal() holds everything it wrote.
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_until(lock, Clock::now() + std::chrono::seconds(5), [this] { return eof_; });
  return *status_;
}

std::string SimProcess::journal() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string all;
  for (const std::string& line : lines_) all += line + "\n";
  return all;
}

}  // namespace simtest
