#pragma once
// Process-wide log. Every line goes to standard error (at or above the
// stderr level) and to an in-memory sink that tests read back.
// Main thread only, like the rest of the engine.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Lines at this level or above are printed to stderr (default: Info).
  static void SetStderrLevel(LogLevel level);
  // The in-memory sink keeps the most recent lines (bounded, oldest dropped).
  static const std::vector<LogLine>& Lines();
  static void ClearLines();
  // True when some kept line contains the fragment.
  static bool Contains(std::string_view fragment);
};

}  // namespace engine
