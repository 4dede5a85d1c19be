#pragma once
// Writes every file the application stores so that no reader, and no crash,
// ever sees half a file: the bytes go to a TemporaryFile in the target's
// folder (every write and the flush to disk checked), which is then given
// its final name in one step. A file is there whole or not at all.
//
// Failures (folder missing or not writable, a folder where the file should
// be, disk full, a read-only file system) return kFailed / false / nullopt
// with `error` set to one line naming the path and the reason; they leave no
// temporary file and never touch a file that was there before. The first
// write into a folder also removes the temporary files that writers killed
// while writing there left behind (RemoveStaleTemporaries). Main thread;
// blocks while writing.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace files {

class AtomicFile {
 public:
  enum class Result { kWritten, kExists, kFailed };

  // Writes `bytes` to `path` unless something is already there (kExists:
  // nothing is written and the existing file stays as it is).
  static Result WriteNew(const std::filesystem::path& path, std::string_view bytes, std::string& error);

  // Writes `bytes` to `path`, replacing a file already there.
  static bool WriteReplacing(const std::filesystem::path& path, std::string_view bytes, std::string& error);
  static bool WriteReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                             std::string& error);

  // Writes `bytes` once and stores them under the first free name of
  // nameFor(0), nameFor(1), ... nameFor(maxSuffix) in `folder`; never
  // replaces a file. The stored path, or nullopt (all names taken or
  // failure; `error` says which).
  static std::optional<std::filesystem::path> WriteUnderFreeName(const std::filesystem::path& folder,
                                                                 std::span<const std::uint8_t> bytes,
                                                                 const std::function<std::string(int)>& nameFor,
                                                                 int maxSuffix, std::string& error);

  // Start-up clean-up of what interrupted saves in `folder` may have left
  // (see TemporaryFile::RemoveStale); returns how many files went.
  static int RemoveStaleTemporaries(const std::filesystem::path& folder);
};

}  // namespace files
