#pragma once
// A data folder and the shared segment collection, emptied before and after
// each test, with detached segments that the fixture owns.

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>

#include "TempFolder.h"
#include "model/Global.h"
#include "model/Line.h"
#include "model/SegmentScope.h"
#include "storage/LayoutWriter.h"

class LayoutFixture : public testing::Test {
 protected:
  void SetUp() override { collection_.emplace(); }
  void TearDown() override { collection_.reset(); }
  std::optional<Halvorn::SegmentScope> collection_;  // the test's use of the shared collection

  // Appends a detached segment to the collection.
  Line* AddSegment(const std::string& tool, int group, engine::Vector3 a, engine::Vector3 b) {
    Line& line = store_.emplace_back();
    line.toolName = tool;
    line.groupID = group;
    line.SetStart(a);
    line.SetEnd(b);
    Halvorn::Global::linesManager.Add(&line);
    return &line;
  }

  LayoutWriter::Result Save(const LocalDateTime& now, const std::string& name = "客厅",
                            const std::string& address = "武汉市洪山区", float angle = 30.0f,
                            float longitude = 114.40957f, float latitude = 30.460993f) {
    return LayoutWriter::SaveDataToLocal(folder.path(), name, address, now, angle, longitude, latitude,
                                         Halvorn::Global::linesManager);
  }

  static constexpr LocalDateTime kMay14{2019, 5, 14, 9, 30, 12};

  TempFolder folder;

 private:
  std::deque<Line> store_;
};
