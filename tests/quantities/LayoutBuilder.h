#pragma once
// Detached segments for quantity and sunlight tests: runs given as corner
// lists in plan (x, z) with one tool per segment.

#include <memory>
#include <string>
#include <vector>

#include "model/Line.h"

namespace quantities_test {

struct Corner {
  float x, z;
};

class LayoutBuilder {
 public:
  // Segments from corner i to corner i + 1; `closed` adds the closing
  // segment back to the first corner. tools[i] names segment i ("墙" when
  // tools is shorter).
  LayoutBuilder& Run(const std::vector<Corner>& corners, bool closed, const std::vector<std::string>& tools = {}) {
    const size_t n = closed ? corners.size() : corners.size() - 1;
    for (size_t i = 0; i < n; ++i) {
      const Corner a = corners[i], b = corners[(i + 1) % corners.size()];
      Add(i < tools.size() ? tools[i] : "墙", a, b);
    }
    ++group_;
    return *this;
  }
  LayoutBuilder& Add(const std::string& tool, Corner a, Corner b) {
    auto line = std::make_unique<Line>();
    line->toolName = tool;
    line->groupID = group_;
    line->SetStart({a.x, 0.0f, a.z});
    line->SetEnd({b.x, 0.0f, b.z});
    lines_.push_back(std::move(line));
    return *this;
  }
  LayoutBuilder& NextGroup() {
    ++group_;
    return *this;
  }
  std::vector<const Line*> lines() const {
    std::vector<const Line*> out;
    for (const auto& l : lines_) out.push_back(l.get());
    return out;
  }

 private:
  int group_ = 0;
  std::vector<std::unique_ptr<Line>> lines_;
};

}  // namespace quantities_test
