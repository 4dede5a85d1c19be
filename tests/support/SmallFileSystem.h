#pragma once
// A small file system of its own for one test: a tmpfs of a given size
// mounted on a new folder, which can be made read-only after the test has
// put files on it. Mounting needs root (CI runs as root); elsewhere, or
// where mounting is not allowed, mounted() is false and reason() says why,
// for GTEST_SKIP. Unmounted and removed by the destructor.

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace fstest {

class SmallFileSystem {
 public:
  explicit SmallFileSystem(std::size_t bytes) {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("halvorn-smallfs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    if (::geteuid() != 0) {
      reason_ = "mounting a small file system needs root";
      return;
    }
    std::error_code ec;
    std::filesystem::create_directories(path_, ec);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      reason_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& reason() const { return reason_; }
  const std::filesystem::path& path() const { return path_; }

  // From now on nothing can be written on it, not even by root.
  bool MakeReadOnly() {
    return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
  }
  // Fills the free space with one file, so that the next write fails.
  void Fill(const std::string& name = "filler") const {
    const std::filesystem::path file = path_ / name;
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return;
    static const char block[4096] = {};
    while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {
    }
    std::fclose(f);
  }

 private:
  std::filesystem::path path_;
  std::string reason_;
  bool mounted_ = false;
};

}  // namespace fstest
