/*
 * Saves layouts through LayoutWriter and compares the result code, the log, the exact bytes and
 * the folder listing with what is expected. Segments go through the fixture's AddSegment into the
 * process-wide linesManager, and the save turns them, with a name, an address and a local time,
 * into one file whose name comes from that time. Two saves with the same time therefore meet under
 * the same name, which the tests either provoke or avoid. Tests that look for a log line clear the
 * log just before the save in question, so that an older line cannot match.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include "LayoutFixture.h"
#include "engine/Log.h"
#include "storage/FileManager.h"
#include "support/SmallFileSystem.h"

namespace fs = std::filesystem;

namespace {

// The UTF-8 byte order mark. The file is compared byte for byte, so the expected text has to start
// with these three bytes.
const std::string kBom = "\xEF\xBB\xBF";

// Every entry of a folder, hidden ones included (a left-over temporary file
// would show here).
std::vector<std::string> Entries(const fs::path& folder) {
  // directory_iterator gives entries in no fixed order, so the names are sorted to make them
  // comparable with a literal list or an earlier listing.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

using LayoutWriterTest = LayoutFixture;

TEST_F(LayoutWriterTest, WritesTheExactTextOfTheFile) {
  struct Case {
    const char* what;
    bool withSegments;
    std::string expected;
  };
  // The numbers show the text format: at most seven significant digits, so 114.40957 becomes
  // 114.4096 and 12345678 becomes 1.234568E+07, while 1234567 stays plain and -0.0 loses its sign.
  // In the attribute texts the quote, & and < are escaped but > is not, and without segments Data
  // becomes a single empty element.
  const Case cases[] = {
      {"two segments", true,
       kBom +
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Layout>\n"
           "  <Attribute name=\"客厅 &quot;A&amp;B&quot; &lt;1>\" address=\"\" time=\"2019-05-14 09:30:12\" "
           "angle=\"30\" longtitude=\"114.4096\" latitude=\"30.46099\" />\n"
           "  <Data>\n"
           "    <Line name=\"墙\" id=\"0\">\n"
           "      <Start x=\"0\" y=\"0\" z=\"0\" />\n"
           "      <End x=\"2.7\" y=\"0\" z=\"-0.4367\" />\n"
           "    </Line>\n"
           "    <Line name=\"单开门\" id=\"12\">\n"
           "      <Start x=\"1E-05\" y=\"1234567\" z=\"1.234568E+07\" />\n"
           "      <End x=\"-3.5\" y=\"0.1\" z=\"-1E+20\" />\n"
           "    </Line>\n"
           "  </Data>\n"
           "</Layout>\n"},
      {"no segments", false,
       kBom +
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Layout>\n"
           "  <Attribute name=\"客厅 &quot;A&amp;B&quot; &lt;1>\" address=\"\" time=\"2019-05-14 09:30:12\" "
           "angle=\"30\" longtitude=\"114.4096\" latitude=\"30.46099\" />\n"
           "  <Data />\n"
           "</Layout>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The collection outlives a pass of the loop, so without this the two segments of the first
    // case would also appear in the second.
    Halvorn::Global::linesManager.Clear();
    if (c.withSegments) {
      AddSegment("墙", 0, {0, -0.0f, 0}, {2.7f, 0, -0.4367f});
      AddSegment("单开门", 12, {0.00001f, 1234567.0f, 12345678.0f}, {-3.5f, 0.1f, -1e20f});
    }
    // Both cases save with kMay14 and so under one file name; a new folder for each keeps the
    // second from ending in kExists.
    TempFolder out;
    ASSERT_EQ(LayoutWriter::SaveDataToLocal(out.path(), "客厅 \"A&B\" <1>", "", kMay14, 30.0f, 114.40957f,
                                            30.460993f, Halvorn::Global::linesManager),
              LayoutWriter::Result::kWritten);
    EXPECT_EQ(Entries(out.path()), std::vector<std::string>{"20190514093012.yxml"});
    EXPECT_EQ(TempFolder::Read(out.path() / "20190514093012.yxml"), c.expected);
  }
}

TEST_F(LayoutWriterTest, FileNameAndTimeComeFromOneLocalTime) {
  using namespace std::chrono;
  const LocalDateTime t = LocalDateTime::From(local_days{2019y / May / 14} + 9h + 30min + 12s);
  EXPECT_EQ(t, kMay14);
  EXPECT_EQ(LayoutWriter::FileName(t), "20190514093012.yxml");
  EXPECT_EQ(LayoutWriter::TimeText(t), "2019-05-14 09:30:12");
  // Zero padding on every field, and the last second of a year.
  EXPECT_EQ(LayoutWriter::FileName({7, 1, 2, 3, 4, 5}), "00070102030405.yxml");
  // 86399 seconds is 23 h 59 min 59 s, one second short of the next day and year.
  EXPECT_EQ(LayoutWriter::TimeText(LocalDateTime::From(local_days{1999y / December / 31} + 86399s)),
            "1999-12-31 23:59:59");

  ASSERT_EQ(Save(t), LayoutWriter::Result::kWritten);
  const std::optional<Header> header = FileManager::ParserXML((folder.path() / "20190514093012.yxml").string());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->dateTime, "2019-05-14 09:30:12");
}

TEST_F(LayoutWriterTest, AnExistingFileIsNeverReplaced) {
  AddSegment("墙", 0, {0, 0, 0}, {1, 0, 0});
  ASSERT_EQ(Save(kMay14), LayoutWriter::Result::kWritten);
  const fs::path path = folder.path() / "20190514093012.yxml";
  // Taken before the second save, as the reference that shows the file's bytes did not change.
  const std::string first = TempFolder::Read(path);

  // The same layout saved again, even with other segments and names: the
  // first file stays as it was.
  AddSegment("窗", 0, {1, 0, 0}, {2, 0, 0});
  engine::Log::ClearLines();
  EXPECT_EQ(Save(kMay14, "another name"), LayoutWriter::Result::kExists);
  EXPECT_EQ(TempFolder::Read(path), first);
  EXPECT_TRUE(engine::Log::Contains("already exists; kept unchanged"));

  // A file that is not ours under the name is kept too.
  const fs::path foreign = folder.Write("20200101000000.yxml", "not a layout");
  // The file's content plays no part here: a name that is already taken is enough for kExists,
  // even when the file is no layout.
  EXPECT_EQ(Save({2020, 1, 1, 0, 0, 0}), LayoutWriter::Result::kExists);
  EXPECT_EQ(TempFolder::Read(foreign), "not a layout");

  EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"20190514093012.yxml", "20200101000000.yxml"}));
}

TEST_F(LayoutWriterTest, FailuresWriteNothingAndSaySo) {
  AddSegment("墙", 0, {0, 0, 0}, {1, 0, 0});
  // A regular file cannot be the parent of a folder, so making blocker/data fails whatever rights
  // the test runs with.
  const fs::path blocker = folder.Write("blocker", "a file where a folder should be");
  struct Case {
    const char* what;
    fs::path folder;
    LocalDateTime now;
    const char* logged;
  };
  // Each row pairs one bad argument with the log text that names its cause, so a save that fails
  // for another reason does not pass. Year 10000 is a real year but does not fit the four year
  // digits of the file name.
  const Case cases[] = {
      {"no data folder", fs::path(), kMay14, "no data folder"},
      {"data folder cannot be made", blocker / "data", kMay14, "cannot make data folder"},
      {"unset creation time", folder.path(), LocalDateTime{}, "not a valid date and time"},
      {"month 13", folder.path(), {2019, 13, 1, 0, 0, 0}, "not a valid date and time"},
      {"five-digit year", folder.path(), {10000, 1, 1, 0, 0, 0}, "not a valid date and time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Log::ClearLines();
    EXPECT_EQ(LayoutWriter::SaveDataToLocal(c.folder, "n", "a", c.now, 0, 0, 0, Halvorn::Global::linesManager),
              LayoutWriter::Result::kFailed);
    EXPECT_TRUE(engine::Log::Contains(c.logged));
  }
  // The rows with a bad date point at this folder, which exists and can be written, so an empty or
  // partial file from them would be listed here.
  EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"blocker"});
}

TEST_F(LayoutWriterTest, MakesAMissingDataFolder) {
  AddSegment("墙", 0, {0, 0, 0}, {1, 0, 0});
  // Neither level exists yet, so the save has to create the parent as well as the folder itself.
  const fs::path nested = folder.path() / "a" / "b";
  ASSERT_EQ(LayoutWriter::SaveDataToLocal(nested, "", "", kMay14, 0, 0, 0, Halvorn::Global::linesManager),
            LayoutWriter::Result::kWritten);
  EXPECT_TRUE(fs::is_regular_file(nested / "20190514093012.yxml"));
}

TEST_F(LayoutWriterTest, AWriteThatFailsHalfWayLeavesNoFileBehind) {
  // Each segment takes over 100 bytes of text, so 50 of them come to more than 5000 bytes, far
  // past the 512-byte limit set below.
  for (int i = 0; i < 50; ++i) AddSegment("墙", 0, {float(i), 0, 0}, {float(i + 1), 0, 0});
  // A file size limit makes the write fail part way, as a full disk would.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the write
  // return an error that the writer can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
  // soft one again without special rights.
  small.rlim_cur = 512;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  engine::Log::ClearLines();
  // The result is kept and checked only after the limit and the signal handler are restored, since
  // the limit applies to every file this process writes, test output included.
  const LayoutWriter::Result result = Save(kMay14);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(result, LayoutWriter::Result::kFailed);
  EXPECT_TRUE(engine::Log::Contains("cannot write"));
  EXPECT_TRUE(Entries(folder.path()).empty());  // neither the layout nor a temporary file
  // Once writing works again the layout is saved whole.
  EXPECT_EQ(Save(kMay14), LayoutWriter::Result::kWritten);
  auto lines = FileManager::ParserXML2((folder.path() / "20190514093012.yxml").string());
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->size(), 50u);
}

// On a full disk or a read-only file system the save fails, the layout saved
// before keeps its bytes, and no partial or temporary file is left.
TEST_F(LayoutWriterTest, AFullOrReadOnlyDataFolderFailsAndKeepsEarlierLayouts) {
  // About 22 KB of text, which fits the 128 KB file system once and still needs fresh space for
  // the second save.
  for (int i = 0; i < 200; ++i) AddSegment("墙", 0, {float(i), 0, 0}, {float(i + 1), 0, 0});
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only" : "full");
    fstest::SmallFileSystem disk(128 * 1024);
    // GTEST_SKIP returns from the test body, so no later pass of the loop runs either.
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    ASSERT_EQ(LayoutWriter::SaveDataToLocal(disk.path(), "n", "a", kMay14, 0, 0, 0, Halvorn::Global::linesManager),
              LayoutWriter::Result::kWritten);
    const fs::path earlier = disk.path() / "20190514093012.yxml";
    const std::string bytes = TempFolder::Read(earlier);
    if (readOnly) {
      ASSERT_TRUE(disk.MakeReadOnly());
    } else {
      disk.Fill();
    }
    // Listed after Fill, because the filler file it leaves is part of the expected content.
    const std::vector<std::string> before = Entries(disk.path());
    engine::Log::ClearLines();
    // One minute-level step later than the first save (09:31:00), so the name is new and the save
    // has to try to write instead of stopping at the earlier file.
    EXPECT_EQ(LayoutWriter::SaveDataToLocal(disk.path(), "n", "a", {2019, 5, 14, 9, 31, 0}, 0, 0, 0,
                                            Halvorn::Global::linesManager),
              LayoutWriter::Result::kFailed);
    EXPECT_TRUE(engine::Log::Contains("layout not saved"));
    EXPECT_EQ(TempFolder::Read(earlier), bytes);
    EXPECT_EQ(Entries(disk.path()), before);
  }
}
