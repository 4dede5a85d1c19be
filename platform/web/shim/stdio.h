/* The browser build's <stdio.h>: adds the no-replace rename that the Linux C
   library declares here and the browser's lacks. Defined in
   platform/web/NoReplaceRename.cpp over the in-memory file system, where the
   page runs single-threaded, so "check, then rename" cannot race. */
#pragma once
#include_next <stdio.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

#ifdef __cplusplus
extern "C" {
#endif
/* Like Linux's: with RENAME_NOREPLACE, fails with EEXIST when newpath exists;
   other flags fail with EINVAL. */
int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags);
#ifdef __cplusplus
}
#endif
