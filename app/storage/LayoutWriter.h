#pragma once
// Writes the layout file of a measured layout: "<folder>/<YYYYMMDDhhmmss>.yxml",
// an XML document with the header (Attribute) and one Line per segment (Data).
//
// The file is written once: if its name is taken, nothing is written and the
// existing file stays as it is (a layout saved again keeps its first file).
// It appears whole or not at all (see files::AtomicFile). Numbers are written with
// engine::FormatFloat, so the decimal separator is always '.'.
// Main thread; blocks while writing. Failures are logged, one line each.

#include <filesystem>
#include <string>

#include "model/LinesManager.h"
#include "storage/LocalDateTime.h"

class LayoutWriter {
 public:
  enum class Result { kWritten, kExists, kFailed };

  // "20190514093012.yxml" for 14 May 2019, 09:30:12.
  static std::string FileName(const LocalDateTime& now);
  // "2019-05-14 09:30:12": the header's time, from the same value.
  static std::string TimeText(const LocalDateTime& now);

  // Writes the segments of `lines` (Count / Get, in collection order) with
  // the header values. The folder is created when missing. kFailed when the
  // folder is empty or cannot be made, `now` is not a valid date and time,
  // or the file cannot be written.
  // How many layout files this process has written; a list of the files
  // that remembers this number knows when it is out of date.
  static int WrittenCount() { return written_; }

  static Result SaveDataToLocal(const std::filesystem::path& folder, const std::string& name,
                                const std::string& address, const LocalDateTime& now, float northAngle,
                                float longitude, float latitude, const LinesManager& lines);

 private:
  static inline int written_ = 0;
};
