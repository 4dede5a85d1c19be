/*
 * Provides Linux's renameat2 on top of renameat, accepting RENAME_NOREPLACE as its only flag.
 */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags) {
  if ((flags & ~RENAME_NOREPLACE) != 0) {
    errno = EINVAL;
    return -1;
  }
  if (flags & RENAME_NOREPLACE) {
    struct stat taken;
    // Not following links makes even a dangling symlink count as taken.
    if (fstatat(newdirfd, newpath, &taken, AT_SYMLINK_NOFOLLOW) == 0) {
      errno = EEXIST;
      return -1;
    }
  }
  return renameat(olddirfd, oldpath, newdirfd, newpath);
}
