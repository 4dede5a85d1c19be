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
  // Empty when the header's place is one on Earth; else one line, naming
  // the file, that says it is not (the commands that need the sun refuse
  // such a layout with it).
  std::string PlaceProblem() const;
  // The shared segment collection holds these segments (their group numbers
  // kept) and the file's north angle until the returned scope ends.
  [[nodiscard]] Halvorn::SegmentScope FillCollection() const;
  // The segments in file order, still owned here (a report's input).
  std::vector<const Line*> Segments() const;
};

}  // namespace cli
