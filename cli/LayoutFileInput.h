#pragma once
// A layout file named on the command line, read whole: its header and its
// segments (detached records owned here).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Line.h"
#include "model/SegmentScope.h"
#include "storage/Header.h"

namespace cli {

struct LayoutFileInput {
  Header header;
  std::vector<std::unique_ptr<Line>> lines;

  // nullopt, with `error` naming the file, when it cannot be read.
  static std::optional<LayoutFileInput> Read(const std::string& path, std::string& error);
  // The shared segment collection holds these segments (their group numbers
  // kept) and the file's north angle until the returned scope ends.
  [[nodiscard]] Halvorn::SegmentScope FillCollection() const;
};

}  // namespace cli
