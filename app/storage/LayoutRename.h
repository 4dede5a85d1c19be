#pragma once
// Renames a saved layout in place: only the name attribute of the file's
// Attribute element changes; the segments, the other header values and the
// file's name stay as they were. The file is replaced through a temporary
// name, so a failure leaves the old file whole.

#include <filesystem>
#include <string>

class LayoutRename {
 public:
  // False, with `error` naming the file, when it cannot be read as a layout
  // or written back.
  static bool Rename(const std::filesystem::path& file, const std::string& name, std::string& error);
};
