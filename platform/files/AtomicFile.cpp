/*
 * Stores files by filling a temporary file beside the target and then giving it the final name.
 * Filled does the shared first half: sweep the folder once, create, write and flush. The public
 * writers differ only in how they place the result: refusing a taken name, replacing it, or trying
 * further names. An error from a lower step is wrapped with the target or folder before it reaches
 * the caller.
 */
#include "files/AtomicFile.h"

#include <mutex>
#include <set>
#include <system_error>

#include "files/TemporaryFile.h"

namespace files {
namespace fs = std::filesystem;
namespace {

// Views the same memory without copying, so the bytes must outlive the returned view.
std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A bare name such as "plan.png" has an empty parent path, so the current folder is named
// explicitly.
fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// Puts the target first in a failure's message.
void Name(const fs::path& target, std::string& error) { error = "cannot write " + target.string() + " (" + error + ")"; }

// Temporary files that killed writers left in `folder` go before this
// process first writes there (once per folder: a folder may be large).
void SweepOnce(const fs::path& folder) {
  static std::mutex mutex;
  static std::set<std::string> swept;
  std::error_code ec;
  // Different spellings of one folder, such as "a/../b" and "b", normally reduce to one key; if
  // that fails, the path is used as given.
  const fs::path key = fs::weakly_canonical(folder, ec);
  {
    // The lock covers only the set. The sweep runs after it is released, so a slow folder does not
    // hold up writers to others.
    const std::lock_guard<std::mutex> lock(mutex);
    if (!swept.insert((ec ? folder : key).string()).second) return;
  }
  TemporaryFile::RemoveStale(folder);
}

// A temporary file in `folder` holding `bytes`, flushed to disk.
std::optional<TemporaryFile> Filled(const fs::path& folder, std::string_view bytes, std::string& error) {
  SweepOnce(folder);
  std::optional<TemporaryFile> file = TemporaryFile::Create(folder, error);
  if (!file) return std::nullopt;
  // Returning nullopt destroys the file object, which removes a temporary name if it had one.
  if (!file->Write(bytes, error) || !file->Sync(error)) return std::nullopt;
  return file;
}

}  // namespace

AtomicFile::Result AtomicFile::WriteNew(const fs::path& path, std::string_view bytes, std::string& error) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link also counts as existing. This check
  // only saves needless writing; PlaceNew still reports a name taken in the meantime.
  if (fs::exists(fs::symlink_status(path, ec))) return Result::kExists;
  std::optional<TemporaryFile> file = Filled(FolderOf(path), bytes, error);
  if (file) {
    switch (file->PlaceNew(path, error)) {
      case TemporaryFile::Placed::kDone:
        return Result::kWritten;
      case TemporaryFile::Placed::kExists:
        return Result::kExists;
      case TemporaryFile::Placed::kFailed:
        break;
    }
  }
  Name(path, error);
  return Result::kFailed;
}

bool AtomicFile::WriteReplacing(const fs::path& path, std::string_view bytes, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    error = "cannot write " + path.string() + " (a folder is there)";
    return false;
  }
  std::optional<TemporaryFile> file = Filled(FolderOf(path), bytes, error);
  if (file && file->PlaceReplacing(path, error)) return true;
  Name(path, error);
  return false;
}

bool AtomicFile::WriteReplacing(const fs::path& path, std::span<const std::uint8_t> bytes, std::string& error) {
  return WriteReplacing(path, AsText(bytes), error);
}

std::optional<fs::path> AtomicFile::WriteUnderFreeName(const fs::path& folder, std::span<const std::uint8_t> bytes,
                                                       const std::function<std::string(int)>& nameFor, int maxSuffix,
                                                       std::string& error) {
  std::optional<TemporaryFile> file = Filled(folder, AsText(bytes), error);
  // maxSuffix is included: with 2, the names for 0, 1 and 2 are tried. Each attempt places the
  // same filled file, so the bytes are not written again.
  for (int suffix = 0; file && suffix <= maxSuffix; ++suffix) {
    const fs::path target = folder / nameFor(suffix);
    switch (file->PlaceNew(target, error)) {
      case TemporaryFile::Placed::kDone:
        return target;
      case TemporaryFile::Placed::kFailed:
        Name(target, error);
        return std::nullopt;
      case TemporaryFile::Placed::kExists:
        break;
    }
  }
  // A file still held here means every name was taken; without one, Filled failed and error
  // already holds its reason.
  if (file) error = "no free file name left in " + folder.string();
  else error = "cannot write in " + folder.string() + " (" + error + ")";
  return std::nullopt;
}

int AtomicFile::RemoveStaleTemporaries(const fs::path& folder) { return TemporaryFile::RemoveStale(folder); }

}  // namespace files
