// The segment collection's scope: it holds the segments for its use and
// leaves the collection empty and the north angle as it was, however the
// use ends.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "model/Global.h"
#include "model/LinesManager.h"
#include "model/SegmentScope.h"

namespace {

using Halvorn::Global;

std::vector<std::unique_ptr<Line>> TwoSegments() {
  std::vector<std::unique_ptr<Line>> lines;
  for (float x : {0.0f, 1.0f}) {
    auto line = std::make_unique<Line>();
    line->toolName = "墙";
    line->SetStart({x, 0, 0});
    line->SetEnd({x + 1, 0, 0});
    lines.push_back(std::move(line));
  }
  return lines;
}

TEST(SegmentScope, EmptiesTheCollectionAndRestoresTheNorthAngleHoweverItEnds) {
  const auto lines = TwoSegments();
  Global::northAngle = 12.0f;
  {
    const Halvorn::SegmentScope scope(lines, 30.0f);
    EXPECT_EQ(Global::linesManager.Count(), 2);
    EXPECT_EQ(Global::linesManager.Get(1), lines[1].get());
    EXPECT_EQ(Global::northAngle, 30.0f);
  }
  EXPECT_EQ(Global::linesManager.Count(), 0);
  EXPECT_EQ(Global::northAngle, 12.0f);

  try {
    const Halvorn::SegmentScope scope(lines, 45.0f);
    throw std::runtime_error("a failed use");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Global::linesManager.Count(), 0);
  EXPECT_EQ(Global::northAngle, 12.0f);

  // An empty scope starts from an empty collection too.
  Global::linesManager.Add(lines[0].get());
  {
    const Halvorn::SegmentScope scope;
    EXPECT_EQ(Global::linesManager.Count(), 0);
  }
  Global::northAngle = 0.0f;
}

}  // namespace
