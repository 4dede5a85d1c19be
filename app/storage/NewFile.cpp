#include "storage/NewFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

std::string ErrnoText(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

// Writes all of bytes to fd, retrying short writes and interrupts.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Moves from to to unless to exists. 0 on success, else an errno value
// (EEXIST when the name is taken).
int MoveIfFree(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  const int err = errno;
  if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return err;
  // A file system without the no-replace rename: a hard link also fails
  // when the name is taken; the temporary name is then dropped.
  if (::link(from, to) != 0) return errno;
  ::unlink(from);
  return 0;
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the file itself is already on disk
  ::close(fd);
}

}  // namespace

NewFile::Result NewFile::Write(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return Result::kExists;

  static std::atomic<unsigned> counter{0};
  const std::filesystem::path folder = path.parent_path();
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    std::string name = ".";
    name += path.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(counter++);
    name += ".tmp";
    temp = folder / name;
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) {
      const int e = errno;
      error = ErrnoText(("cannot create " + temp.string()).c_str(), e);
      return Result::kFailed;
    }
  }
  if (fd < 0) {
    error = "cannot find a free temporary name next to " + path.string();
    return Result::kFailed;
  }

  auto fail = [&](const std::string& what, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    error = ErrnoText(what.c_str(), err);
    return Result::kFailed;
  };
  if (!WriteAll(fd, bytes)) {
    const int e = errno;
    return fail("cannot write " + temp.string(), e);
  }
  if (::fsync(fd) != 0) {
    const int e = errno;
    return fail("cannot flush " + temp.string(), e);
  }
  const int closed = ::close(fd);
  const int closeErr = errno;
  fd = -1;
  if (closed != 0) return fail("cannot close " + temp.string(), closeErr);

  const int err = MoveIfFree(temp.c_str(), path.c_str());
  if (err == EEXIST) {
    ::unlink(temp.c_str());
    return Result::kExists;
  }
  if (err != 0) return fail("cannot move " + temp.string() + " to " + path.string(), err);
  SyncFolder(folder);
  return Result::kWritten;
}
