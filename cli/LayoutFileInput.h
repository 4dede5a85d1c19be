#pragma once
// A layout file named on the command line, read whole: its header and its
// segments (detached records owned here).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Line.h"
#include "storage/Header.h"

namespace cli {

struct LayoutFileInput {
  Header header;
  std::vector<std::unique_ptr<Line>> lines;

  // nullopt, with `error` naming the file, when it cannot be read.
  static std::optional<LayoutFileInput> Read(const std::string& path, std::string& error);
  // Empties the shared segment collection and fills it with these segments
  // (their group numbers kept); they must outlive its use.
  void FillCollection() const;
};

}  // namespace cli
