/*
 * Exercises file writing that either puts the complete bytes under the final name or leaves things
 * as they were. The lower layer is a temporary file that is created in a folder, written, synced
 * and then placed under a name; the upper layer offers whole writes that refuse, replace or look
 * for a free name, and a clean-up of left-over temporaries. Most tests work in a fresh folder and
 * end by comparing its full listing, hidden names included, because a stray temporary would show
 * only there.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/AtomicFile.h"
#include "files/TemporaryFile.h"
#include "support/SmallFileSystem.h"

namespace fs = std::filesystem;
using files::AtomicFile;
using files::TemporaryFile;

namespace {

// A scratch folder that is deleted with its contents when the object goes. The process id keeps
// test programs running side by side apart, and the counter does the same for folders within one
// process. Declare it before anything that holds a file in it, so that it is destroyed last.
class Folder {
 public:
  Folder() {
    static int counter = 0;
    path_ = fs::temp_directory_path() / ("halvorn-files-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(path_);
  }
  ~Folder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A file that cannot be opened reads as an empty string, so compare with non-empty content to show
// that a file exists.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the bytes can be read back
// as soon as this returns. Existing content is replaced.
void Put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Every name in the folder, hidden ones included, sorted.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception. Directory order is unspecified, hence the sort that follows.
  for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A process id that is certainly not running: a child that has ended.
long DeadPid() {
  const pid_t child = ::fork();
  // The child leaves through _exit so that it neither runs the test program's exit handlers nor
  // flushes its copy of buffered output a second time.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // The wait has reaped the child by now. Until then it would be a zombie, whose id still counts
  // as an existing process.
  return child;
}

using Naming = TemporaryFile::Naming;

}  // namespace

// Both ways of making the file: unnamed (O_TMPFILE) and the named fallback.
class TemporaryFileTest : public testing::TestWithParam<Naming> {};

TEST_P(TemporaryFileTest, PlacesOnceNeverReplacingAndLeavesNoOtherName) {
  Folder folder;
  std::string error;
  std::optional<TemporaryFile> file = TemporaryFile::Create(folder.path(), error, GetParam());
  ASSERT_TRUE(file) << error;
  // For the unnamed case this demands that the file really is unnamed, so the temporary folder has
  // to be on a file system that supports O_TMPFILE.
  EXPECT_EQ(file->named(), GetParam() == Naming::kNamed);
  ASSERT_TRUE(file->Write("new bytes", error)) << error;
  ASSERT_TRUE(file->Sync(error)) << error;
  Put(folder.path() / "taken", "old");

  // A refused placement must not use the file up: the same object is placed under a free name two
  // lines on.
  EXPECT_EQ(file->PlaceNew(folder.path() / "taken", error), TemporaryFile::Placed::kExists);
  EXPECT_EQ(Read(folder.path() / "taken"), "old");
  EXPECT_EQ(file->PlaceNew(folder.path() / "free", error), TemporaryFile::Placed::kDone) << error;
  // Destroyed before the listing, so that a temporary name it failed to remove would be seen.
  file.reset();
  EXPECT_EQ(Read(folder.path() / "free"), "new bytes");
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"free", "taken"}));
}

TEST_P(TemporaryFileTest, ReplacesAFileAndAnAbandonedFileLeavesNothing) {
  Folder folder;
  Put(folder.path() / "plan.png", "old");
  std::string error;
  {
    // The inner block ends the file's life before the checks below, which therefore see the folder
    // after the destructor has run.
    std::optional<TemporaryFile> file = TemporaryFile::Create(folder.path(), error, GetParam());
    ASSERT_TRUE(file && file->Write("new", error)) << error;
    ASSERT_TRUE(file->PlaceReplacing(folder.path() / "plan.png", error)) << error;
  }
  EXPECT_EQ(Read(folder.path() / "plan.png"), "new");
  {
    // Written but never placed, so its destructor has to discard it and only plan.png may remain.
    std::optional<TemporaryFile> abandoned = TemporaryFile::Create(folder.path(), error, GetParam());
    ASSERT_TRUE(abandoned && abandoned->Write("half", error)) << error;
  }
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"plan.png"});
}

INSTANTIATE_TEST_SUITE_P(BothNamings, TemporaryFileTest, testing::Values(Naming::kUnnamedWherePossible, Naming::kNamed),
                         [](const testing::TestParamInfo<Naming>& info) {
                           return info.param == Naming::kNamed ? "Named" : "Unnamed";
                         });

// Each target either takes the bytes, is refused as taken, or fails. A taken name is a result of
// its own, and only failures are checked for a message. The listing at the end shows that no case
// left a temporary behind.
TEST(AtomicFile, WritesNewFilesOnlyAndFailsCleanlyOnBadTargets) {
  Folder folder;
  const fs::path kept = folder.path() / "kept.yxml";
  Put(kept, "first save");
  fs::create_directory(folder.path() / "a-folder");
  Put(folder.path() / "a-file", "x");
  struct Case {
    const char* name;
    fs::path path;
    AtomicFile::Result result;
  };
  const Case cases[] = {
      {"a new name", folder.path() / "new.yxml", AtomicFile::Result::kWritten},
      {"a name taken by a file", kept, AtomicFile::Result::kExists},
      {"a name taken by a folder", folder.path() / "a-folder", AtomicFile::Result::kExists},
      {"a folder that does not exist", folder.path() / "missing" / "x.yxml", AtomicFile::Result::kFailed},
      {"a file where the folder should be", folder.path() / "a-file" / "x.yxml", AtomicFile::Result::kFailed},
      {"a file system that takes no files", "/proc/x.yxml", AtomicFile::Result::kFailed},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(AtomicFile::WriteNew(c.path, "layout", error), c.result) << c.name << ": " << error;
    if (c.result == AtomicFile::Result::kFailed) {
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // message begins with the path; the reason follows in brackets.
      EXPECT_EQ(error.rfind("cannot write " + c.path.string() + " (", 0), 0u) << c.name << ": " << error;
    }
  }
  EXPECT_EQ(Read(folder.path() / "new.yxml"), "layout");
  EXPECT_EQ(Read(kept), "first save");
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"a-file", "a-folder", "kept.yxml", "new.yxml"}));
}

TEST(AtomicFile, ReplacingFailsOnAFolderOrAnUnwritablePlace) {
  Folder folder;
  fs::create_directory(folder.path() / "model.glb");
  // These fail for different reasons: a folder holds the name, the parent is absent, or /proc
  // accepts no new file, even beside an entry that already exists.
  const fs::path bad[] = {folder.path() / "model.glb", folder.path() / "missing" / "m.glb", "/proc/m.glb",
                          "/proc/self/status"};
  for (const fs::path& path : bad) {
    std::string error;
    EXPECT_FALSE(AtomicFile::WriteReplacing(path, std::string_view("glb"), error)) << path;
    EXPECT_EQ(error.rfind("cannot write " + path.string(), 0), 0u) << error;
  }
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"model.glb"});
  EXPECT_TRUE(fs::is_directory(folder.path() / "model.glb"));
}

TEST(AtomicFile, FreeNamesAreTriedInOrderAndNoneIsReplaced) {
  Folder folder;
  Put(folder.path() / "p.png", "0");
  Put(folder.path() / "p-1.png", "1");
  auto name = [](int i) { return i == 0 ? std::string("p.png") : "p-" + std::to_string(i) + ".png"; };
  const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
  std::string error;
  // The limit of 5 allows indices 0 to 4. Index 0 gives p.png and 1 gives p-1.png, both taken, so
  // index 2 is the first free one.
  EXPECT_EQ(AtomicFile::WriteUnderFreeName(folder.path(), bytes, name, 5, error), folder.path() / "p-2.png") << error;
  EXPECT_EQ(Read(folder.path() / "p-2.png"), "new");
  // With a limit of 2 only indices 0 and 1 are tried, and both names are still taken.
  EXPECT_FALSE(AtomicFile::WriteUnderFreeName(folder.path(), bytes, name, 2, error)) << "all names taken";
  EXPECT_NE(error.find("no free file name"), std::string::npos) << error;
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"p-1.png", "p-2.png", "p.png"}));
}

TEST(AtomicFile, StartUpRemovesOnlyStaleTemporariesOfOurNaming) {
  Folder folder;
  const std::string dead = std::to_string(DeadPid());
  const std::string self = std::to_string(::getpid());
  const std::string parent = std::to_string(::getppid());
  const std::vector<std::string> stale = {
      ".halvorn-" + dead + "-0.tmp",             // a killed writer's fallback name
      ".halvorn-Ab3xYz.tmp",                     // an older version's random name
      ".20190514093012.yxml." + dead + "-3.tmp",  // an older layout writer's name
  };
  // Each name misses one condition for removal: its writer is alive, the prefix differs, or the
  // name does not have the form of a temporary.
  const std::vector<std::string> kept = {
      ".halvorn-" + self + "-0.tmp",    // this process is writing it
      ".halvorn-" + parent + "-0.tmp",  // a running process is
      "20190514093012.yxml", "notes.tmp", ".hidden", ".other-" + dead + "-0.tmp", "Halvorn-20190514-093012.png",
  };
  for (const std::string& name : stale) Put(folder.path() / name, "x");
  for (const std::string& name : kept) Put(folder.path() / name, "x");
  // The name alone would qualify, since its process has ended, so only the check for a regular
  // file can spare it.
  fs::create_directory(folder.path() / (".halvorn-" + dead + "-9.tmp"));  // a folder is not ours

  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(folder.path()), static_cast<int>(stale.size()));
  std::vector<std::string> expected = kept;
  expected.push_back(".halvorn-" + dead + "-9.tmp");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(folder.path()), expected);
  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(folder.path() / "missing"), 0);
}

// A full disk and a read-only file system: the write fails, whatever was
// there keeps its bytes, and no partial or temporary file stays.
TEST(AtomicFile, AFullDiskOrAReadOnlyFileSystemFailsAndKeepsWhatWasThere) {
  for (const bool readOnly : {false, true}) {
    fstest::SmallFileSystem disk(64 * 1024);
    // Skipping returns from the whole test, so the read-only round is not run either when the
    // small file system cannot be mounted.
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    const fs::path before = disk.path() / "20190514093012.yxml";
    // Has to be written first, while the disk still has room and accepts writes.
    Put(before, "saved before");
    if (readOnly) {
      ASSERT_TRUE(disk.MakeReadOnly());
    } else {
      disk.Fill();
    }
    // Listed after the disk was filled, so that anything the filling added counts as already
    // there.
    const std::vector<std::string> names = Names(disk.path());
    // At 200 KiB this could not fit on the 64 KiB disk even if it were empty. The one-byte write
    // further down shows that size is not the only cause of failure.
    const std::string big(200 * 1024, 'x');
    std::string error;
    EXPECT_EQ(AtomicFile::WriteNew(disk.path() / "new.yxml", big, error), AtomicFile::Result::kFailed) << readOnly;
    EXPECT_FALSE(AtomicFile::WriteReplacing(before, std::string_view(big), error)) << readOnly;
    EXPECT_FALSE(AtomicFile::WriteReplacing(disk.path() / "small", std::string_view("x"), error)) << readOnly;
    // Checks the message of the last call, the one-byte write. The two texts are the system's own
    // for EROFS and ENOSPC, so the real cause must reach the caller.
    EXPECT_NE(error.find(readOnly ? "Read-only file system" : "No space left on device"), std::string::npos) << error;
    EXPECT_EQ(Read(before), "saved before") << readOnly;
    EXPECT_EQ(Names(disk.path()), names) << readOnly;
  }
}
