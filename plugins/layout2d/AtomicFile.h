#pragma once
// Writes files so that no reader ever sees half a file: the bytes go to a
// new temporary file in the target's folder (every write, the flush to disk
// and the close checked), which is then renamed into place.
//
// Failures (folder missing or not writable, disk full, ...) return false or
// Failed, log one line and leave no temporary file behind.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace layout2d {

class AtomicFile {
 public:
  // Writes `bytes` to `path`, replacing a file already there.
  static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

  // A new temporary file in `folder` holding `bytes`; nullopt on failure.
  static std::optional<std::filesystem::path> WriteTemporary(const std::filesystem::path& folder,
                                                             std::span<const std::uint8_t> bytes);

  enum class Placed { Done, Exists, Failed };
  // Renames `temporary` to `target` unless `target` exists (Exists; the
  // temporary file is kept for another name). Done and Failed remove it.
  static Placed PlaceNew(const std::filesystem::path& temporary, const std::filesystem::path& target);
};

}  // namespace layout2d
