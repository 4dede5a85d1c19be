/*
 * Saves layouts with LayoutWriter and reads them back with FileManager, to show that the two agree
 * on the format. ParserXML2 returns the segments and ParserXML the header of the same file.
 * Expected values are compared exactly, floats included, so each is either short enough to survive
 * seven significant digits or given in its rounded form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "LayoutFixture.h"
#include "storage/FileManager.h"

namespace {

struct Segment {
  std::string tool;
  int group;
  engine::Vector3 start, end;
};

}  // namespace

using RoundTripTest = LayoutFixture;

TEST_F(RoundTripTest, SegmentsReadBackInOrderWithTheirGroupsAndPoints) {
  // The fourth name holds characters that XML treats specially: a conforming parser turns a raw
  // tab or line break in an attribute into a space, so they survive only if written as escapes.
  // The last row covers an empty name and a negative group.
  const std::vector<Segment> written = {
      {"墙", 0, {0, 0, 0}, {2.7f, 0, -0.4367f}},
      {"单开门", 0, {2.7f, 0, -0.4367f}, {0.00001f, 1234567.0f, -1.5f}},
      {"窗", 1, {-3.25f, 0.1f, 100.0f}, {6.5e-3f, 2.5e-8f, 9999999.0f}},
      {"a\"<&>'\n\tb\r", 3, {-1, -2, -3}, {1, 2, 3}},
      {"", -7, {0.5f, 0.25f, 0.125f}, {0, 0, 0}},
  };
  for (const Segment& s : written) AddSegment(s.tool, s.group, s.start, s.end);
  ASSERT_EQ(Save(kMay14), LayoutWriter::Result::kWritten);

  auto read = FileManager::ParserXML2((folder.path() / "20190514093012.yxml").string());
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), written.size());
  for (size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(i);
    const Line& line = *(*read)[i];
    EXPECT_EQ(line.toolName, written[i].tool);
    EXPECT_EQ(line.groupID, written[i].group);
    // Every value above has at most 7 significant digits, so it reads back equal.
    EXPECT_EQ(line.GetStart(), written[i].start);
    EXPECT_EQ(line.GetEnd(), written[i].end);
    EXPECT_EQ(line.gameObject(), nullptr);  // detached
  }

  // Read back into the collection, the runs are those written: 0 0 | 1 | 3 | -7.
  LinesManager& lm = Halvorn::Global::linesManager;
  // Removes the five segments added for the save; otherwise the collection would hold them next to
  // the ones read back.
  lm.Clear();
  // Add receives plain pointers while `read` keeps ownership, so `read` has to stay alive as long
  // as the groups are looked at.
  for (auto& line : *read) lm.Add(line.get());
  const auto& groups = lm.BuildGroupList();
  // Five segments give four groups because the first two share group 0. Groups keep the order of
  // the segments and are not sorted by number, which is why -7 comes last.
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0].size(), 2u);
  EXPECT_EQ(groups[2][0]->groupID, 3);
  EXPECT_EQ(groups[3][0]->groupID, -7);
}

TEST_F(RoundTripTest, FloatsAreRoundedToSevenDigitsAndReadBackAsWritten) {
  struct Case {
    float value;
    float readBack;
  };
  // For example, 12345678 is written as 1.234568E+07 and so reads back as 12345680, and a third
  // comes back as 0.3333333.
  const Case cases[] = {
      {0.00001f, 0.00001f},       {1234567.0f, 1234567.0f},  {12345678.0f, 12345680.0f},
      {114.40957f, 114.4096f},    {30.460993f, 30.46099f},   {-0.0f, 0.0f},
      {0.1f + 1e-9f, 0.1f},       {3.4e38f, 3.4e38f},        {1.0f / 3.0f, 0.3333333f},
  };
  // Each value is used as x of the start and z of the end, so both points of a segment are checked
  // for the same rounding.
  for (const Case& c : cases) AddSegment("墙", 0, {c.value, 0, 0}, {0, 0, c.value});
  // The header numbers take the same path: angle, longitude and latitude are the third to fifth
  // cases, and the checks at the end expect their rounded forms.
  ASSERT_EQ(Save(kMay14, "n", "a", cases[2].value, cases[3].value, cases[4].value), LayoutWriter::Result::kWritten);
  const std::string path = (folder.path() / "20190514093012.yxml").string();

  auto read = FileManager::ParserXML2(path);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].value);
    EXPECT_EQ((*read)[i]->GetStart().x, cases[i].readBack);
    EXPECT_EQ((*read)[i]->GetEnd().z, cases[i].readBack);
  }
  const std::optional<Header> header = FileManager::ParserXML(path);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->angle, 12345680.0f);
  EXPECT_EQ(header->longitude, 114.4096f);
  EXPECT_EQ(header->latitude, 30.46099f);
}

TEST_F(RoundTripTest, HeaderReadsBackWithItsTextsUnchanged) {
  const std::string name = "客厅 \"A&B\" <1>\n\t第二行";
  const std::string address = "湖北省武汉市洪山区 & 'x'";
  ASSERT_EQ(Save(kMay14, name, address, -12.5f, 114.40957f, 30.460993f), LayoutWriter::Result::kWritten);
  const std::string path = (folder.path() / "20190514093012.yxml").string();
  const std::optional<Header> header = FileManager::ParserXML(path);
  ASSERT_TRUE(header);
  // Header lists latitude before longitude, while Save takes longitude first, so the last two
  // values stand in the opposite order here.
  EXPECT_EQ(*header, (Header{path, name, address, "2019-05-14 09:30:12", -12.5f, 30.46099f, 114.4096f}));
  // No segments: an empty Data reads as an empty list, not as a failure.
  auto lines = FileManager::ParserXML2(path);
  ASSERT_TRUE(lines);
  EXPECT_TRUE(lines->empty());
}

TEST_F(RoundTripTest, ANorthAngleThatIsNotANumberStillReadsBack) {
  ASSERT_EQ(Save(kMay14, "n", "a", std::nanf(""), INFINITY, -INFINITY), LayoutWriter::Result::kWritten);
  const std::optional<Header> header = FileManager::ParserXML((folder.path() / "20190514093012.yxml").string());
  ASSERT_TRUE(header);
  // NaN is not equal even to itself, so it needs isnan; the infinities can be compared directly.
  EXPECT_TRUE(std::isnan(header->angle));
  EXPECT_EQ(header->longitude, INFINITY);
  EXPECT_EQ(header->latitude, -INFINITY);
}
