#pragma once
// Small helpers shared by the fuzz targets: a scratch folder per process and
// a way to turn fuzz bytes into a file the reader under test opens.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace fuzz {

// A folder of this process's own, removed at exit.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path p = std::filesystem::temp_directory_path() / ("halvorn-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Scratch(), ec);
    });
    return p;
  }();
  return folder;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Log lines are kept in memory and echoed to stderr; a fuzz run makes
// millions of them.
inline void QuietLog() {
  engine::Log::SetStderrLevel(static_cast<engine::LogLevel>(99));
  engine::Log::ClearLines();
}

// Stops the run when a reader broke one of its promises.
#define FUZZ_CHECK(condition)                                          \
  do {                                                                 \
    if (!(condition)) {                                                \
      std::fprintf(stderr, "fuzz check failed: %s\n", #condition);     \
      std::abort();                                                    \
    }                                                                  \
  } while (0)

}  // namespace fuzz
