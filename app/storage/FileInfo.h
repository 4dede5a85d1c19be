#pragma once
// One layout file found by FileManager::GetFiles.

#include <string>

struct FileInfo {
  std::string name;           // file name with extension
  std::string fullName;       // full path
  std::string directoryName;  // path of the folder holding it

  bool operator==(const FileInfo&) const = default;
};
