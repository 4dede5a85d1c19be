#pragma once
// Lists and reads the layout files under the data folder.
//
// One instance per start screen. GetFiles walks the folder and all its
// subfolders for "*.yxml" files, in the order the file system returns them,
// and reads each one's header. A file that cannot be read (not XML, no
// Layout/Attribute, a number missing or malformed, larger than
// kMaxFileBytes) is skipped with one warning line and the walk goes on, so
// `headers`, `fileInfos` and `segmentCounts` always describe the same files,
// index by index. Each file is read and parsed once: the header and the
// segment count come from the same parse.
//
// Numbers are read with engine::ParseFloat / ParseInt: '.' is the only
// decimal separator, surrounding white space, a sign and an exponent are
// accepted. Texts (name, address, time, tool names) come back well-formed
// and carryable in every output format, cut to a length that can be shown
// (engine::OutsideText); the file itself keeps them whole. Main thread;
// every call blocks while it reads.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Line.h"
#include "storage/FileInfo.h"
#include "storage/Header.h"

class FileManager {
 public:
  // Files above this size are not read (a layout of 1,000 segments is
  // about 130 KB).
  static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

  explicit FileManager(std::filesystem::path dataFolder);

  std::vector<Header> headers;      // the last listing, in listing order
  std::vector<FileInfo> fileInfos;  // the same files, same order
  // The same files' numbers of segments, same order; nullopt where the Data
  // element is missing or a segment lacks its integer id, its Start or End,
  // or one of their x, y, z. The coordinates are not converted here: a value
  // that is not a number shows when the file is opened (ParserXML2).
  std::vector<std::optional<size_t>> segmentCounts;

  // Replaces headers and fileInfos with the readable layout files found;
  // returns how many. 0 when the data folder does not exist.
  int GetFiles();

  // The header of one file given by full path; nullopt (and one warning
  // line) when it cannot be read.
  static std::optional<Header> ParserXML(const std::string& fileName);

  // The segments of one file, in file order, as detached records (no scene
  // object) holding tool name, group number and end points. The caller owns
  // them and must keep them alive while the collection refers to them.
  // nullopt (and one warning line) when the file cannot be read; an empty
  // list when Data has no segments.
  static std::optional<std::vector<std::unique_ptr<Line>>> ParserXML2(const std::string& fileName);

  const std::filesystem::path& dataFolder() const { return dataFolder_; }

 private:
  std::filesystem::path dataFolder_;
};
