/*
 * Keeps recent log lines in one shared state, built on first use, and echoes to standard error
 * those that reach the threshold, which does not limit what is kept.
 */
#include "Log.h"

#include <cstdio>

namespace engine {
namespace {

constexpr size_t kMaxKeptLines = 4096;

struct LogState {
  LogLevel stderrLevel = LogLevel::Info;
  std::vector<LogLine> lines;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (level >= s.stderrLevel) {
    // A string_view need not be null-terminated, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  }
  // Dropping the oldest 2048 lines at once keeps the costly front erase rare; a full list of 4096
  // holds 2049 after the push.
  if (s.lines.size() >= kMaxKeptLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxKeptLines / 2);
  s.lines.push_back({level, std::string(text)});
}

void Log::SetStderrLevel(LogLevel level) { State().stderrLevel = level; }
const std::vector<LogLine>& Log::Lines() { return State().lines; }
void Log::ClearLines() { State().lines.clear(); }

bool Log::Contains(std::string_view fragment) {
  for (const LogLine& line : State().lines)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace engine
