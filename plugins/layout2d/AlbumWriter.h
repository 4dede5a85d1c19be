#pragma once
// Stores plan images in the photo album folder under new names:
// "Halvorn-YYYYMMDD-HHMMSS.png" from the local time of the save, then
// "-1", "-2", ... before ".png" while a name is taken. An existing file is
// never replaced. The folder is created when missing.
//
// Save returns the stored file's path, or nullopt (one log line) when the
// folder is not set, cannot be made or written, or the disk is full.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace layout2d {

// Local wall-clock time, broken down (tm_year counts from 1900).
using AlbumClock = std::function<std::tm()>;

class AlbumWriter {
 public:
  static constexpr int kMaxSuffix = 9999;

  // An empty clock uses the phone's wall clock (device::LocalClock::Phone()).
  AlbumWriter(std::filesystem::path folder, AlbumClock clock);

  const std::filesystem::path& folder() const { return folder_; }
  std::optional<std::filesystem::path> Save(std::span<const std::uint8_t> png) const;

  // "Halvorn-20240102-030405.png", "Halvorn-20240102-030405-1.png", ...
  static std::string FileName(const std::tm& time, int suffix);
  // The phone's wall clock now, broken down.
  static std::tm PhoneNow();

 private:
  std::filesystem::path folder_;
  AlbumClock clock_;
};

}  // namespace layout2d
