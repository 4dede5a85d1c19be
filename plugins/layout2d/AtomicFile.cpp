/*
 * Write and WriteTemporary work as a pair: the bytes reach disk under a temporary name, then Write
 * renames that file over the target. PlaceNew is the second half for callers that must not replace
 * anything: it takes a file made by WriteTemporary and tries one target name. Between the two
 * steps the temporary file is the caller's to place or remove.
 */
#include "layout2d/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Log.h"

namespace layout2d {

namespace {

void LogFailure(const std::string& what, const std::filesystem::path& path, int error) {
  engine::Log::Error("layout2d: " + what + " " + path.string() + ": " + std::strerror(error));
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A signal stopped the call before any byte was written, so the same range is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    // A write of zero bytes sets no errno and would loop forever; ENOSPC gives the caller a reason
    // to log.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> AtomicFile::WriteTemporary(const std::filesystem::path& folder,
                                                                std::span<const std::uint8_t> bytes) {
  // A bare name such as "plan.pdf" has an empty parent path, which means the current directory.
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
  std::string name = (dir / ".halvorn-XXXXXX.tmp").string();
  // The 4 is the length of ".tmp"; the X's are overwritten in place, so `name` then holds the real
  // path.
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) {
    LogFailure("cannot create a file in", dir, errno);
    return std::nullopt;
  }
  // mkstemps makes the file private; give it the permissions a plain new
  // file would get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, bytes);
  // Saved at once, because the later close and unlink can change errno.
  int error = errno;
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  // Runs on failure too, so the descriptor is not leaked, but an earlier error keeps its place in
  // the log.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    LogFailure("cannot write", name, error);
    ::unlink(name.c_str());
    return std::nullopt;
  }
  return std::filesystem::path(name);
}

bool AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const std::optional<std::filesystem::path> temporary = WriteTemporary(path.parent_path(), bytes);
  if (!temporary) return false;
  if (::rename(temporary->c_str(), path.c_str()) != 0) {
    LogFailure("cannot rename a file to", path, errno);
    ::unlink(temporary->c_str());
    return false;
  }
  return true;
}

AtomicFile::Placed AtomicFile::PlaceNew(const std::filesystem::path& temporary, const std::filesystem::path& target) {
  // A hard link fails when the target exists, so an existing file is never
  // replaced, not even by a writer racing us.
  if (::link(temporary.c_str(), target.c_str()) == 0) {
    ::unlink(temporary.c_str());
    return Placed::Done;
  }
  int error = errno;
  // Not logged: a taken name is an expected answer, and the caller can try the next one with the
  // same temporary file.
  if (error == EEXIST) return Placed::Exists;
  if (error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK) {
    // File systems without hard links (such as FAT on memory cards):
    // check, then rename.
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) return Placed::Exists;
    if (::rename(temporary.c_str(), target.c_str()) == 0) return Placed::Done;
    error = errno;
  }
  LogFailure("cannot store", target, error);
  ::unlink(temporary.c_str());
  return Placed::Failed;
}

}  // namespace layout2d
