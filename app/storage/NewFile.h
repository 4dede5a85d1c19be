#pragma once
// Creates a file that must not exist yet, so that readers never see it half
// written and an existing file is never replaced.
//
// The bytes go to a temporary file in the same folder (a hidden name ending
// in ".tmp", so listings of "*.yxml" never pick it up), are flushed to disk,
// and the temporary file is then moved to its name only if that name is
// still free. On any failure the temporary file is removed and the target is
// left as it was.

#include <filesystem>
#include <string>
#include <string_view>

class NewFile {
 public:
  enum class Result { kWritten, kExists, kFailed };

  // On kFailed, `error` says what failed (for a log line).
  static Result Write(const std::filesystem::path& path, std::string_view bytes, std::string& error);
};
