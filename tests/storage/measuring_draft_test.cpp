// The measuring draft's file: what is written reads back as the same
// draft, and a file that is not a draft is refused with a reason, never
// half read.

#include <gtest/gtest.h>

#include <string>

#include "storage/MeasuringDraft.h"

namespace {

// Builds a draft with a run still open. Values such as 0.1f and 0.1234567f have no exact short
// decimal form, so they come back equal only if the text keeps enough digits. The two finished
// groups are 0 and 1, the counter stands at 2, and the open segment carries group -1 with both
// ends on one point.
MeasuringDraft Sample() {
  MeasuringDraft draft;
  draft.toolName = "单开门";
  draft.northAngle = -30.25f;
  draft.measuredAt = "2027-01-02 16:30:05";
  draft.state.segments = {{"墙", 0, {-2, 0, -1.6f}, {0.6f, 0, -1.6f}}, {"单开门", 0, {0.6f, 0, -1.6f}, {1.5f, 0, -1.6f}},
                          {"墙", 1, {0.1f, 0, 0.3f}, {0.1234567f, 0, 2.5f}}};
  draft.state.groupCounter = 2;
  draft.state.open = SegmentRecord{"窗", -1, {0.1234567f, 0, 2.5f}, {0.1234567f, 0, 2.5f}};
  draft.state.runStart = {0.1f, 0, 0.3f};
  draft.state.runCollected = true;
  return draft;
}

TEST(MeasuringDraftFile, WhatIsWrittenReadsBackExactly) {
  for (bool open : {true, false}) {
    MeasuringDraft draft = Sample();
    // Without an open run the optional is empty and the other two run fields go back to their
    // defaults, so both shapes of the state are written and read.
    if (!open) {
      draft.state.open.reset();
      draft.state.runStart = {};
      draft.state.runCollected = false;
    }
    std::string error;
    const std::optional<MeasuringDraft> back = MeasuringDraft::FromText(MeasuringDraft::ToText(draft), error);
    ASSERT_TRUE(back) << error;
    // Compared without a tolerance: a float that changes in its last bit on the way through the
    // text fails here.
    EXPECT_EQ(back->state, draft.state) << "open run " << open;
    EXPECT_EQ(back->toolName, draft.toolName);
    EXPECT_EQ(back->northAngle, draft.northAngle);
    EXPECT_EQ(back->measuredAt, draft.measuredAt);
  }
}

TEST(MeasuringDraftFile, ATextThatIsNoDraftIsRefused) {
  const std::string good = MeasuringDraft::ToText(Sample());
  // Changes the first match only, so each pattern has to follow the writer's spelling, down to the
  // space after a colon. For example, "group": 1 skips the two segments of group 0 and cannot
  // match the open segment's -1. A pattern that is not found fails the expectation, and replace
  // then throws.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not JSON", "<Layout/>"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"another version", replaced("\"version\": 1", "\"version\": 2")},
      {"no segments", replaced("\"segments\"", "\"segmentz\"")},
      {"a point of two numbers", replaced("-2.0,", "")},
      {"a group that is not whole", replaced("\"group\": 1", "\"group\": 1.5")},
      {"a number beyond a float", replaced("\"northAngle\": -30.25", "\"northAngle\": 1e300")},
      {"a tool that is a number", replaced("\"tool\": \"单开门\"", "\"tool\": 7")},
  };
  for (const auto& c : cases) {
    // Declared anew for each case, so a reason left by an earlier one cannot satisfy the check
    // below.
    std::string error;
    EXPECT_FALSE(MeasuringDraft::FromText(c.text, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

}  // namespace
