/*
 * Checks how FileManager reads layout files from disk: listing a folder tree with GetFiles,
 * reading one file's header with ParserXML, and reading its segments with ParserXML2. Small
 * helpers compose the XML text, TempFolder writes it to real files, and the tests compare what is
 * read back. A refused file is judged twice, by the empty result and by the warning in the shared
 * engine log, so the log is cleared before lines are counted. Listing goes on past a file it can't
 * read, while reading a single file gives nothing at all if any part it needs is broken.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "TempFolder.h"
#include "engine/Log.h"
#include "storage/FileManager.h"

namespace fs = std::filesystem;

namespace {

// The UTF-8 byte order mark. Layout puts it before the XML declaration, so the reader has to
// accept files that start with it.
const std::string kBom = "\xEF\xBB\xBF";
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The text is inserted as it stands, so callers supply the quotes and any XML escapes themselves.
std::string Attribute(const std::string& attributes) { return "<Attribute " + attributes + " />"; }

// The key is spelled "longtitude" in the file format, and the reader insists on it: a file with
// the usual spelling is among the refused ones below.
const std::string kGoodAttribute =
    Attribute(R"(name="客厅" address="武汉" time="2019-05-14 09:30:12" angle="30" longtitude="114.4096" latitude="30.46099")");

// Without a second argument the file has an empty Data element, which is enough for header tests.
// Passing an empty string leaves the element out altogether.
std::string Layout(const std::string& attribute, const std::string& data = "<Data />") {
  return kBom + kDecl + "<Layout>\n  " + attribute + "\n  " + data + "\n</Layout>\n";
}

std::string Named(const std::string& name) {
  return Layout(Attribute("name=\"" + name +
                          R"(" address="" time="2020-01-01 00:00:00" angle="0" longtitude="1" latitude="2")"));
}

// Counts over the whole log, so clear it first. Passing a file's full path as the fragment keeps
// the counts of different files apart.
size_t WarningsAbout(const std::string& fragment) {
  return std::count_if(engine::Log::Lines().begin(), engine::Log::Lines().end(), [&](const engine::LogLine& l) {
    return l.level == engine::LogLevel::Warning && l.text.find(fragment) != std::string::npos;
  });
}

}  // namespace

TEST(FileManagerListing, FindsLayoutFilesInTheFolderAndEverySubfolderOnly) {
  TempFolder folder;
  // Kept as a set because the order of a directory walk is not specified. The last entry lies in a
  // folder named dir.yxml, which must be entered like any other folder and not be read as a file.
  const std::set<std::string> listed = {
      folder.Write("20190514093012.yxml", Named("top")).string(),
      folder.Write("sub/20190601080000.yxml", Named("sub")).string(),
      folder.Write("sub/deeper/x.yxml", Named("deeper")).string(),
      folder.Write("dir.yxml/inner.yxml", Named("inside a folder named like a file")).string(),
  };
  // Not layout files by name, even with layout content.
  for (const char* other : {"notes.txt", "20190514093012.yxml.bak", "layout.xml", "UPPER.YXML", "yxml",
                            ".20190514093012.yxml.4242-0.tmp", "sub/a.yxmlx"})
    folder.Write(other, Named("not listed"));

  engine::Log::ClearLines();
  FileManager manager(folder.path());
  EXPECT_EQ(manager.GetFiles(), 4);
  ASSERT_EQ(manager.headers.size(), 4u);
  ASSERT_EQ(manager.fileInfos.size(), 4u);
  std::set<std::string> found;
  // headers and fileInfos run in parallel, so one index has to describe the same file in both.
  for (size_t i = 0; i < manager.headers.size(); ++i) {
    const FileInfo& info = manager.fileInfos[i];
    const fs::path path(info.fullName);
    EXPECT_EQ(manager.headers[i].filePathName, info.fullName);  // same file at the same index
    EXPECT_EQ(info.name, path.filename().string());
    EXPECT_EQ(info.directoryName, path.parent_path().string());
    EXPECT_NE(manager.headers[i].name, "not listed");
    EXPECT_TRUE(engine::Log::Contains("Name:" + info.name));
    EXPECT_TRUE(engine::Log::Contains("FullName:" + info.fullName));
    EXPECT_TRUE(engine::Log::Contains("DirectoryName:" + info.directoryName));
    found.insert(info.fullName);
  }
  EXPECT_EQ(found, listed);

  // A later listing starts afresh.
  fs::remove_all(folder.path() / "sub");
  // Two of the four files lay under sub. If the second listing added to the first, the vectors
  // would hold six elements instead of two.
  EXPECT_EQ(manager.GetFiles(), 2);
  EXPECT_EQ(manager.headers.size(), 2u);
  EXPECT_EQ(manager.fileInfos.size(), 2u);
}

TEST(FileManagerListing, AMissingFolderListsNothing) {
  TempFolder folder;
  folder.Write("file", "x");
  // Three ways of having no folder: a path that doesn't exist, a path to an ordinary file, and an
  // empty path.
  for (const fs::path& missing : {folder.path() / "absent", folder.path() / "file", fs::path()}) {
    FileManager manager(missing);
    EXPECT_EQ(manager.GetFiles(), 0) << missing;
    EXPECT_TRUE(manager.headers.empty());
    EXPECT_TRUE(manager.fileInfos.empty());
  }
}

TEST(FileManagerListing, FilesThatCannotBeReadAreSkippedWithOneLineEachAndTheRestListed) {
  TempFolder folder;
  const std::string good = Layout(kGoodAttribute);
  struct Bad {
    const char* file;
    std::string bytes;
    const char* reason;
  };
  // Each entry breaks one thing, so that the expected reason is the one reported. The binary
  // content is given with its length, because it starts with a zero byte and would otherwise
  // become an empty string. The value 1e39 is a valid number but exceeds the range of a float, and
  // for the very long value only the beginning of the message is compared.
  const std::vector<Bad> bad = {
      {"empty.yxml", "", "not well-formed XML"},
      {"truncated.yxml", good.substr(0, good.size() / 2), "not well-formed XML"},
      {"text.yxml", "just some words", "not well-formed XML"},
      {"binary.yxml", std::string("\x00\xff\xfe\x01\x80garbage\x00", 13), "not well-formed XML"},
      {"wrong-root.yxml", kBom + "<Plan>" + kGoodAttribute + "</Plan>", "no root element Layout"},
      {"no-attribute.yxml", kBom + "<Layout><Data /></Layout>", "no Attribute element"},
      {"angle-missing.yxml", Layout(Attribute(R"(name="n" longtitude="1" latitude="2")")),
       "Attribute has no attribute angle"},
      {"angle-empty.yxml", Layout(Attribute(R"(angle="" longtitude="1" latitude="2")")),
       "Attribute/angle \"\" is not a number"},
      {"angle-word.yxml", Layout(Attribute(R"(angle="north" longtitude="1" latitude="2")")),
       "Attribute/angle \"north\" is not a number"},
      // A decimal comma (or digit grouping) is refused, never read as another number.
      {"angle-comma.yxml", Layout(Attribute(R"(angle="2,5" longtitude="1" latitude="2")")),
       "Attribute/angle \"2,5\" is not a number"},
      {"angle-grouped.yxml", Layout(Attribute(R"(angle="1,234.5" longtitude="1" latitude="2")")),
       "Attribute/angle \"1,234.5\" is not a number"},
      {"longitude-spelled-right.yxml", Layout(Attribute(R"(angle="0" longitude="1" latitude="2")")),
       "Attribute has no attribute longtitude"},
      {"latitude-too-big.yxml", Layout(Attribute(R"(angle="0" longtitude="1" latitude="1e39")")),
       "Attribute/latitude \"1e39\" is not a number"},
      {"latitude-long-garbage.yxml", Layout(Attribute("angle=\"0\" longtitude=\"1\" latitude=\"" +
                                                      std::string(100000, 'x') + "\"")),
       "Attribute/latitude \"xxxxxxxxxx"},
  };
  folder.Write("a.yxml", good);
  folder.Write("sub/b.yxml", good);
  for (const Bad& b : bad) folder.Write(b.file, b.bytes);
  // Too large to read: a sparse file, so the test costs no disk space.
  const fs::path huge = folder.Write("huge.yxml", good);
  // Grows a good layout to one byte over the limit, so its size is the only reason to refuse it.
  fs::resize_file(huge, FileManager::kMaxFileBytes + 1);
  // A named pipe would block a reader that opened it.
  ASSERT_EQ(::mkfifo((folder.path() / "pipe.yxml").c_str(), 0600), 0);

  engine::Log::ClearLines();
  FileManager manager(folder.path());
  // Only a.yxml and sub/b.yxml remain.
  EXPECT_EQ(manager.GetFiles(), 2);
  ASSERT_EQ(manager.headers.size(), 2u);
  for (const Header& h : manager.headers) EXPECT_EQ(h.name, "客厅");
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.file);
    const std::string path = (folder.path() / b.file).string();
    EXPECT_EQ(WarningsAbout(path), 1u);
    EXPECT_TRUE(engine::Log::Contains(path + ": " + b.reason)) << "expected: " << b.reason;
  }
  EXPECT_EQ(WarningsAbout(huge.string() + ": too large"), 1u);

  // Read one by one, each gives no header and one line saying why.
  for (const Bad& b : bad) {
    EXPECT_FALSE(FileManager::ParserXML((folder.path() / b.file).string())) << b.file;
  }
  // The listing has already logged lines about these files, so the log is emptied to make sure
  // that the reasons checked next come from the single reads.
  engine::Log::ClearLines();
  EXPECT_FALSE(FileManager::ParserXML((folder.path() / "pipe.yxml").string()));
  EXPECT_TRUE(engine::Log::Contains("not a regular file"));
  EXPECT_FALSE(FileManager::ParserXML((folder.path() / "absent.yxml").string()));
  EXPECT_TRUE(engine::Log::Contains("no such file"));
}

TEST(FileManagerHeader, AbsentTextsReadEmptyAndNumbersMayCarrySpaceSignAndExponent) {
  TempFolder folder;
  struct Case {
    const char* what;
    std::string attributes;
    // The initialisers give latitude before longitude, the reverse of the order in the attribute
    // text: 30.46099 comes before 114.4096.
    Header expected;  // without the path
  };
  // In the third case " +1.5E+01 " reads as 15 and the value after a tab, 3e1, as 30, while -0
  // compares equal to 0.
  const Case cases[] = {
      {"all given", R"(name="n" address="a" time="t" angle="30" longtitude="114.4096" latitude="30.46099")",
       {"", "n", "a", "t", 30.0f, 30.46099f, 114.4096f}},
      {"no texts", R"(angle="1" longtitude="2" latitude="3")", {"", "", "", "", 1.0f, 3.0f, 2.0f}},
      {"space, sign, exponent", R"(angle=" +1.5E+01 " longtitude="-0" latitude="	3e1")",
       {"", "", "", "", 15.0f, 30.0f, 0.0f}},
      {"attribute order does not matter", R"(latitude="3" angle="1" time="t" longtitude="2")",
       {"", "", "", "t", 1.0f, 3.0f, 2.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.Write("h.yxml", Layout(Attribute(c.attributes))).string();
    const std::optional<Header> header = FileManager::ParserXML(path);
    ASSERT_TRUE(header);
    Header expected = c.expected;
    expected.filePathName = path;
    EXPECT_EQ(*header, expected);
  }
}

TEST(FileManagerSegments, ReadsEveryChildElementOfDataWhateverItsName) {
  TempFolder folder;
  const std::string path =
      folder
          .Write("s.yxml",
                 Layout(kGoodAttribute,
                        "<Data>\n"
                        "    <Line name=\"墙\" id=\"0\"><Start x=\"0\" y=\"0\" z=\"0\" /><End x=\"1\" y=\"0\" z=\"2\" /></Line>\n"
                        "    <!-- a comment is no segment -->\n"
                        "    <Segment id=\" +3 \" extra=\"ignored\"><End x=\"5\" y=\"6\" z=\"7\" />"
                        "<Start x=\"-1e-2\" y=\"2\" z=\"3\" /><More /></Segment>\n"
                        "  </Data>"))
          .string();
  // The second segment has another element name, its End before its Start, an extra attribute and
  // an extra child, and none of that matters. Its id " +3 " reads as 3, and -1e-2 becomes -0.01.
  auto lines = FileManager::ParserXML2(path);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ((*lines)[0]->toolName, "墙");
  EXPECT_EQ((*lines)[0]->groupID, 0);
  EXPECT_EQ((*lines)[0]->GetEnd(), (engine::Vector3{1, 0, 2}));
  EXPECT_EQ((*lines)[1]->toolName, "");  // no name attribute
  EXPECT_EQ((*lines)[1]->groupID, 3);
  EXPECT_EQ((*lines)[1]->GetStart(), (engine::Vector3{-0.01f, 2, 3}));
  EXPECT_EQ((*lines)[1]->GetEnd(), (engine::Vector3{5, 6, 7}));
}

TEST(FileManagerSegments, AFileWithABrokenSegmentGivesNoSegmentsAndOneLine) {
  TempFolder folder;
  const std::string ok = R"(<Start x="0" y="0" z="0" /><End x="1" y="0" z="0" />)";
  // A good segment placed beside a broken one in some cases, to show that the good one is not
  // returned alone.
  const std::string first = "<Line name=\"墙\" id=\"0\">" + ok + "</Line>";
  struct Case {
    const char* what;
    std::string data;
    const char* reason;
    // Empty means that the listing has no count for the file. Only the case with a bad coordinate
    // expects a number.
    std::optional<size_t> listedCount = std::nullopt;  // what the listing counts
  };
  // Reasons number the children of Data from 1, and text counts as a child: stray text after one
  // good segment is reported as child 2.
  const Case cases[] = {
      {"no Data", "", "no Data element under Layout"},
      {"id missing", "<Data>" + first + "<Line name=\"门\">" + ok + "</Line></Data>", "child 2 of Data: no attribute id"},
      {"id a word", "<Data><Line id=\"x\">" + ok + "</Line></Data>", "child 1 of Data: id \"x\" is not an integer"},
      {"id a fraction", "<Data><Line id=\"1.5\">" + ok + "</Line></Data>", "child 1 of Data: id \"1.5\" is not an integer"},
      {"id too big", "<Data><Line id=\"99999999999\">" + ok + "</Line></Data>",
       "child 1 of Data: id \"99999999999\" is not an integer"},
      {"Start missing", "<Data><Line id=\"0\"><End x=\"1\" y=\"0\" z=\"0\" /></Line></Data>", "child 1 of Data: no Start element"},
      {"End missing", "<Data><Line id=\"0\"><Start x=\"1\" y=\"0\" z=\"0\" /></Line></Data>", "child 1 of Data: no End element"},
      {"z missing", "<Data><Line id=\"0\"><Start x=\"1\" y=\"0\" /><End x=\"1\" y=\"0\" z=\"0\" /></Line></Data>",
       "child 1 of Data: Start has no attribute z"},
      {"x a word", "<Data><Line id=\"0\"><Start x=\"1\" y=\"0\" z=\"0\" /><End x=\"far\" y=\"0\" z=\"0\" /></Line></Data>",
       "child 1 of Data: End/x \"far\" is not a number", 1},  // the listing does not convert coordinates
      {"text in Data", "<Data>" + first + "stray text</Data>", "child 2 of Data is not an element"},
      {"CDATA in Data", "<Data><![CDATA[x]]>" + first + "</Data>", "child 1 of Data is not an element"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case overwrites the same file, so the folder holds exactly one layout when it is
    // listed below.
    const std::string path = folder.Write("bad.yxml", Layout(kGoodAttribute, c.data)).string();
    // The path is the same in each case, so warnings from the previous pass would otherwise be
    // counted again.
    engine::Log::ClearLines();
    EXPECT_FALSE(FileManager::ParserXML2(path));
    EXPECT_EQ(WarningsAbout(path), 1u);
    EXPECT_TRUE(engine::Log::Contains(path + ": " + c.reason)) << "expected: " << c.reason;
    EXPECT_TRUE(FileManager::ParserXML(path));  // the header alone still reads
    FileManager listing(folder.path());
    ASSERT_EQ(listing.GetFiles(), 1);
    EXPECT_EQ(listing.segmentCounts, std::vector<std::optional<size_t>>{c.listedCount});
  }
}
