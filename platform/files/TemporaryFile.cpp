/*
 * Writes a new file out of sight and gives it its final name only once the caller asks for it.
 * Create yields an object that owns an open descriptor and has either no name at all or a
 * temporary one in name_; Write and Sync fill the file, and PlaceNew or PlaceReplacing publishes
 * it. The place methods flush the folder but not the contents, so Sync has to come first where the
 * contents must survive a crash. Until placed_ is set, the destructor deletes whatever name_
 * holds. RemoveStale uses the process id in temporary names to tell abandoned files from live
 * ones.
 */
#include "files/TemporaryFile.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace files {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kPrefix = ".halvorn-";
constexpr std::string_view kSuffix = ".tmp";

std::string Because(const std::string& what, int err) { return what + ": " + std::strerror(err); }

std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// ".halvorn-<pid>-<n>.tmp"
std::string NewTemporaryName() {
  // Atomic, so two threads do not draw the same number. A later process can get the same id and
  // start again from 0, which is why callers try the next name on EEXIST.
  static std::atomic<unsigned> counter{0};
  return std::string(kPrefix) + std::to_string(::getpid()) + "-" + std::to_string(counter++) + std::string(kSuffix);
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The writer's process id in a temporary name ("<pid>-<n>" before ".tmp");
// 0 when the name carries none (older versions' random names).
long WriterOf(std::string_view name) {
  // Works from the end: ".halvorn-4121-7.tmp" loses its suffix, the last dash splits off "7", and
  // the digits after the nearest dot or dash before it give 4121. The name must be at least as
  // long as the suffix, which IsTemporaryName has established by then.
  name.remove_suffix(kSuffix.size());
  const size_t dash = name.rfind('-');
  if (dash == std::string_view::npos || !AllDigits(name.substr(dash + 1))) return 0;
  const std::string_view head = name.substr(0, dash);
  const size_t start = head.find_last_of(".-");
  const std::string_view digits = head.substr(start == std::string_view::npos ? 0 : start + 1);
  long pid = 0;
  if (!AllDigits(digits) || std::from_chars(digits.data(), digits.data() + digits.size(), pid).ec != std::errc())
    return 0;
  return pid;
}

// Signal 0 delivers nothing and only tests for the process; EPERM means it exists but belongs to
// another user. The test for pid > 0 matters because kill takes 0 and negative numbers as process
// groups.
bool Running(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// Moves `from` to `to` unless `to` exists: 0, EEXIST, or another errno.
int MoveIfFree(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
  // These errors mean that the kernel or the file system lacks the no-replace flag. Others, EEXIST
  // among them, are the real answer and go back to the caller.
  if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return err;
  // No no-replace rename here: a hard link fails when the name is taken too.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  err = errno;
  if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP && err != EMLINK) return err;
  // No hard links either (FAT on a memory card): check, then rename.
  std::error_code ec;
  // symlink_status looks at the name itself, so a symbolic link whose target is gone still counts
  // as taken.
  if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

TemporaryFile::TemporaryFile(int fd, fs::path folder, fs::path name)
    : fd_(fd), folder_(std::move(folder)), name_(std::move(name)) {}

// Create returns through this constructor, and the moved-from object is destroyed straight
// afterwards. It must give up the descriptor and the name, or its destructor would close and
// delete the file the new object now owns.
TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : fd_(other.fd_), folder_(std::move(other.folder_)), name_(std::move(other.name_)), placed_(other.placed_) {
  other.fd_ = -1;
  other.name_.clear();
  other.placed_ = true;
}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!placed_ && !name_.empty()) ::unlink(name_.c_str());
}

std::optional<TemporaryFile> TemporaryFile::Create(const fs::path& folder, std::string& error, Naming naming) {
  const fs::path dir = folder.empty() ? fs::path(".") : folder;
  // An unnamed file needs /proc to be linked into place later.
  if (naming == Naming::kUnnamedWherePossible && ::access("/proc/self/fd", X_OK) == 0) {
    // O_EXCL is left out on purpose here: together with O_TMPFILE it would forbid linking the file
    // to a name later. The umask still narrows the 0666 mode.
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0) return TemporaryFile(fd, dir, {});
    const int err = errno;
    // Anything but "this file system cannot" is a real failure.
    if (err != EOPNOTSUPP && err != EISDIR && err != EINVAL && err != ENOSYS) {
      error = Because("cannot create a file in " + dir.string(), err);
      return std::nullopt;
    }
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path name = dir / NewTemporaryName();
    // O_EXCL makes the call fail with EEXIST if the name is taken, even by a symbolic link, so an
    // existing file is never opened and overwritten; the loop then draws the next number.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return TemporaryFile(fd, dir, name);
    if (errno != EEXIST) {
      error = Because("cannot create " + name.string(), errno);
      return std::nullopt;
    }
  }
  error = "cannot find a free temporary name in " + dir.string();
  return std::nullopt;
}

bool TemporaryFile::Write(std::string_view bytes, std::string& error) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that accepts nothing sets no errno, so it is reported as a full disk; treating it as
    // progress would loop forever. After a short write, say 4 of 10 bytes, the loop goes on with
    // the other 6.
    if (n <= 0) {
      error = Because("cannot write a file in " + folder_.string(), n < 0 ? errno : ENOSPC);
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool TemporaryFile::Sync(std::string& error) {
  if (::fsync(fd_) == 0) return true;
  error = Because("cannot flush a file in " + folder_.string(), errno);
  return false;
}

// Gives an unnamed file a name that rename can work on, since linking cannot replace an existing
// target. It leaves name_ alone, so the caller has to clean up the link if the next step fails.
bool TemporaryFile::LinkUnderTemporaryName(fs::path& linked, std::string& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    linked = folder_ / NewTemporaryName();
    // The /proc entry is itself a symbolic link; AT_SYMLINK_FOLLOW makes linkat link the open file
    // instead of that entry.
    if (::linkat(AT_FDCWD, ProcPath(fd_).c_str(), AT_FDCWD, linked.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) {
      error = Because("cannot name a file in " + folder_.string(), errno);
      return false;
    }
  }
  error = "cannot find a free temporary name in " + folder_.string();
  return false;
}

// Flushes the directory entry, which fsync on the file alone need not do, so that the new name
// also survives a crash.
void TemporaryFile::SyncFolder() const {
  const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the file itself is already on disk
  ::close(fd);
}

TemporaryFile::Placed TemporaryFile::PlaceNew(const fs::path& target, std::string& error) {
  int err = 0;
  if (name_.empty()) {
    // Linking never replaces: it fails when the name is taken.
    err = ::linkat(AT_FDCWD, ProcPath(fd_).c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
  } else {
    err = MoveIfFree(name_, target);
  }
  // Neither placed_ nor name_ has changed here, so the caller can try again with another target.
  if (err == EEXIST) return Placed::kExists;
  if (err != 0) {
    error = Because("cannot store " + target.string(), err);
    return Placed::kFailed;
  }
  placed_ = true;
  name_.clear();
  SyncFolder();
  return Placed::kDone;
}

bool TemporaryFile::PlaceReplacing(const fs::path& target, std::string& error) {
  fs::path from = name_;
  if (from.empty() && !LinkUnderTemporaryName(from, error)) return false;
  if (::rename(from.c_str(), target.c_str()) != 0) {
    error = Because("cannot store " + target.string(), errno);
    // The link was made just for this rename and name_ does not know of it, so the destructor
    // would leave it behind.
    if (name_.empty()) ::unlink(from.c_str());
    return false;
  }
  placed_ = true;
  name_.clear();
  SyncFolder();
  return true;
}

bool TemporaryFile::IsTemporaryName(std::string_view name) {
  // At least one character must stand between the leading dot and the suffix, so ".x.tmp" is long
  // enough and "..tmp" is not.
  if (name.size() <= kSuffix.size() + 1 || name[0] != '.' || !name.ends_with(kSuffix)) return false;
  if (name.starts_with(kPrefix)) return true;
  // An older layout writer's ".<file name>.<pid>-<n>.tmp".
  return WriterOf(name) != 0 && name.find(".yxml.") != std::string_view::npos;
}

int TemporaryFile::RemoveStale(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  // A folder that cannot be opened sets ec, so the loop does not start and the result is 0. An
  // error while advancing ends the scan with the count so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsTemporaryName(name)) continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const long writer = WriterOf(name);
    // Files of this process may still be in use by another TemporaryFile. A name without a process
    // id yields 0, which counts as not running, so that file is removed.
    if (writer == ::getpid() || Running(writer)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace files
