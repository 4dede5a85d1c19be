#pragma once
// A new file being written in a folder, not yet visible under its final
// name. Where the file system allows it the file has no name at all
// (O_TMPFILE): a process killed while writing leaves nothing behind. Else it
// is named ".halvorn-<pid>-<n>.tmp" in the same folder, removed again on
// every failure and by the destructor; one left by a killed process is
// removed by RemoveStale on the next start.
//
// Every write and the flush to disk are checked. Failures return
// false (or kFailed) and set `error` to one line naming the path and the
// reason. One owner, one thread.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace files {

class TemporaryFile {
 public:
  enum class Placed { kDone, kExists, kFailed };
  // kNamed always takes the fallback (tests of it; every file system here
  // has unnamed files).
  enum class Naming { kUnnamedWherePossible, kNamed };

  // A new empty file in `folder` (which must exist); nullopt on failure.
  static std::optional<TemporaryFile> Create(const std::filesystem::path& folder, std::string& error,
                                             Naming naming = Naming::kUnnamedWherePossible);

  TemporaryFile(TemporaryFile&& other) noexcept;
  TemporaryFile& operator=(TemporaryFile&&) = delete;
  TemporaryFile(const TemporaryFile&) = delete;
  ~TemporaryFile();

  // Appends all of `bytes`; short writes and interrupts are retried.
  bool Write(std::string_view bytes, std::string& error);
  // Flushes the contents to the disk.
  bool Sync(std::string& error);

  // Gives the file the name `target` unless something already has it
  // (kExists; the file stays pending for another name). After kDone the
  // file is placed and this object only closes it.
  Placed PlaceNew(const std::filesystem::path& target, std::string& error);
  // Gives the file the name `target`, replacing a file that has it.
  bool PlaceReplacing(const std::filesystem::path& target, std::string& error);

  // Whether the fallback had to give the file a temporary name.
  bool named() const { return !name_.empty(); }

  // Removes temporary files of our naming in `folder` whose writer is no
  // longer running; returns how many. Never touches other files.
  static int RemoveStale(const std::filesystem::path& folder);
  // Whether `fileName` is one of our temporary names (including the
  // names older versions used).
  static bool IsTemporaryName(std::string_view fileName);

 private:
  TemporaryFile(int fd, std::filesystem::path folder, std::filesystem::path name);
  // A free temporary name in the folder for the file (linked there).
  bool LinkUnderTemporaryName(std::filesystem::path& linked, std::string& error);
  void SyncFolder() const;

  int fd_ = -1;
  std::filesystem::path folder_;
  std::filesystem::path name_;  // empty while the file has no name
  bool placed_ = false;
};

}  // namespace files
