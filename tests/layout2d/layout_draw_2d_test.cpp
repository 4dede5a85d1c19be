// The 2D plan renderer through the Java bridge, called as the layout screen
// calls it: init, Set, addPoint..., draw, getBitmap, save, destroy.

#include <gtest/gtest.h>

#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "support/SmallFileSystem.h"
#include "PlanFixture.h"
#include "bridge/JavaObject.h"
#include "bridge/Registry.h"
#include "layout2d/Layout2dPlugin.h"
#include "layout2d/PlanDrawing.h"
#include "layout2d/PlanStyle.h"

namespace fs = std::filesystem;
using bridge::Bytes;
using bridge::JavaObject;
using plan_fixture::DarkestAround;
using plan_fixture::Decode;
using plan_fixture::PixelAt;

namespace {

// Each test reaches the plugin through a Registry, by this class name and by method names given as
// strings. A renamed class or method therefore still compiles and only fails when the tests run.
constexpr const char* kClass = "com.nimbrel.layout2d.LayoutDraw2D";

// Stands in for the clock, so that saved file names can be predicted. tm_year counts from 1900 and
// tm_mon from 0, so 124 and 0 mean January 2024 and the name carries 20240102-030405. As the time
// never moves on, repeated saves in one test compete for the same name.
std::tm FixedTime() {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 2;
  t.tm_hour = 3;
  t.tm_min = 4;
  t.tm_sec = 5;
  return t;
}

// Removes what an earlier run left, but does not create the folder: tests that need it must make
// it, and others rely on it being absent. The process id keeps parallel runs apart; within one
// process each test needs its own name.
fs::path Scratch(const std::string& name) {
  const fs::path dir = fs::path(testing::TempDir()) / ("layout2d-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  return dir;
}

// A file that cannot be opened gives empty Bytes rather than an error, so a comparison with a
// drawn image fails instead of throwing.
Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Returns bare file names, sorted because directory iteration has no fixed order. With the
// error_code overload a missing or unreadable folder gives an empty list instead of an exception.
std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) files.push_back(entry.path().filename());
  std::sort(files.begin(), files.end());
  return files;
}

// Each Renderer has its own registry, so two of them in one test share no plan. The class must be
// registered before the object is created, which is why plan is assigned in the constructor body.
// Without an album the path is empty and save returns false.
struct Renderer {
  bridge::Registry registry;
  JavaObject plan;
  explicit Renderer(const fs::path& album = {}) {
    layout2d::RegisterLayout2dPlugin(registry, album, FixedTime);
    plan = JavaObject(registry, kClass);
  }
};

// The page point of plan metres, as the renderer fits the given points.
layout2d::Vec2 PageOf(int w, int h, const std::vector<plan_fixture::Run>& runs, layout2d::Vec2 planPoint) {
  // Feeds a second drawing with the same size and points and asks it where a plan point lands. The
  // angle is 0 here although the calling test passes -30, so the positions agree only as long as
  // the angle has no influence on the fit.
  layout2d::PlanDrawing d;
  d.Init(w, h, 0.0f);
  for (const auto& run : runs)
    for (const auto& p : run.Points()) d.AddPoint(p.name, static_cast<float>(p.x), static_cast<float>(p.y), p.groupID);
  return d.Fit().ToPage(planPoint);
}

}  // namespace

TEST(LayoutDraw2DPlugin, OffersTheSevenCallsWithTheirJavaSignatures) {
  Renderer r;
  const auto cls = r.registry.Find(kClass);
  ASSERT_NE(cls, nullptr);
  // Each method is compared with a list of exactly one signature, so an added overload fails as
  // well as a changed one. In JNI notation (IIF)V takes two ints and a float and returns nothing,
  // and [B is a byte array.
  const std::vector<std::pair<std::string, std::string>> expected{
      {"init", "(IIF)V"},
      {"Set", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
      {"addPoint", "(Ljava/lang/String;FFI)V"},
      {"draw", "()V"},
      {"getBitmap", "()[B"},
      {"save", "()Z"},
      {"destroy", "()V"}};
  for (const auto& [method, jni] : expected)
    EXPECT_EQ(cls->SignaturesOf(method), std::vector<std::string>{jni}) << method;
}

TEST(LayoutDraw2DPlugin, LayoutScreenCallOrderDrawsBothRunsAtTheViewSize) {
  const fs::path album = Scratch("order");
  Renderer r(album);
  const int w = 720, h = 1280;
  // The first room covers x from 0 to 4 and the second, shifted by 6 m, from 6 to 10. With walls
  // 0.2 m thick outside those lines, bare paper remains between 4.2 and 5.8.
  const std::vector<plan_fixture::Run> runs{plan_fixture::RoomWithDoorWindowRailing(0),
                                            plan_fixture::LShapedRoom(1, 6.0f, 0.0f)};
  r.plan.Call("init", w, h, -30.0f);
  r.plan.Call("Set", "阳光花园 1201", "湖北省武汉市洪山区", "2024-01-02 03:04:05");
  for (const auto& run : runs) run.Feed(r.plan);
  r.plan.Call("draw");
  const Bytes png = r.plan.CallBytes("getBitmap");

  const auto image = Decode(png);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), w);
  EXPECT_EQ(image->height(), h);

  // Walls of both runs are dark bands just outside the measured lines (the
  // walls' inner faces); each room's floor is tinted, the paper between the
  // rooms stays white.
  const auto wall = [](const plan_fixture::Rgb8& p) { return p.r < 90 && p.g < 90 && p.b < 90; };
  // Each point lies 0.1 m outside a measured line, the middle of a 0.2 m wall, and on a plain wall
  // piece. For example, (4.1, 0.4) is below the window, which starts at y = 0.8, and (10.1, 0.25)
  // is below the one that ends at 0.5.
  for (const layout2d::Vec2 onWall :
       {layout2d::Vec2{-0.1, 1.5}, {3.0, -0.1}, {4.1, 0.4}, {5.9, 2.0}, {7.0, 4.1}, {10.1, 0.25}}) {
    const layout2d::Vec2 p = PageOf(w, h, runs, onWall);
    EXPECT_TRUE(wall(PixelAt(*image, p.x, p.y))) << onWall.x << ", " << onWall.y;
  }
  for (const layout2d::Vec2 inside : {layout2d::Vec2{2.0, 1.5}, {7.0, 1.0}}) {
    // The half metre moves the sample away from the listed point, which for the first room is its
    // exact centre: (2.0, 1.5) is read at (2.0, 2.0). The failure message still prints the
    // unshifted point.
    const layout2d::Vec2 p = PageOf(w, h, runs, inside + layout2d::Vec2{0.0, 0.5});
    const auto px = PixelAt(*image, p.x, p.y);
    // The upper limit on blue tells the floor tint from white paper, whose blue is 255.
    EXPECT_TRUE(px.r > 230 && px.b < 235 && px.b > 200) << "floor at " << inside.x << ", " << inside.y;
  }
  const layout2d::Vec2 between = PageOf(w, h, runs, {5.0, 2.8});
  // Darkness is 765 minus the three channels, so 0 demands pure white.
  EXPECT_EQ(PixelAt(*image, between.x, between.y).Darkness(), 0);

  ASSERT_TRUE(r.plan.CallBool("save"));
  const fs::path saved = album / "Halvorn-20240102-030405.png";
  ASSERT_TRUE(fs::exists(saved));
  // The stored file must be byte for byte what getBitmap returned, not merely a similar picture.
  EXPECT_EQ(ReadFile(saved), png);

  r.plan.Call("destroy");
  EXPECT_TRUE(r.plan.CallBytes("getBitmap").empty());

  // The next layout screen uses the same instance again.
  r.plan.Call("init", 400, 300, 0.0f);
  r.plan.Call("Set", "二号", "", "");
  r.plan.Call("draw");
  const auto second = Decode(r.plan.CallBytes("getBitmap"));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->width(), 400);
  EXPECT_EQ(second->height(), 300);
  fs::remove_all(album);
}

TEST(LayoutDraw2DPlugin, WithoutPointsTheImageStillCarriesTheTitleBlock) {
  const int w = 540, h = 960;
  // Built from the same width and height as the images below, so its title rectangle applies to
  // their pixels.
  const layout2d::PlanStyle style(w, h);
  const layout2d::PageRect& title = style.title;
  // Darkest pixel inside the title block's left cell, away from its frame.
  auto leftCellInk = [&](const engine::Texture2D& t) {
    int darkest = 0;
    // The margin of 4 pixels keeps the frame and the middle of the block out of the search, so
    // that only text can count as ink.
    for (double y = title.y + 4; y < title.bottom() - 4; y += 1)
      for (double x = title.x + 4; x < title.x + title.w * 0.5 - 4; x += 1)
        darkest = std::max(darkest, PixelAt(t, x, y).Darkness());
    return darkest;
  };

  Renderer named;
  named.plan.Call("init", w, h, 0.0f);
  named.plan.Call("Set", "空房间", "湖北省武汉市", "2024-01-02 03:04:05");
  named.plan.Call("draw");
  const auto withTexts = Decode(named.plan.CallBytes("getBitmap"));
  ASSERT_NE(withTexts, nullptr);
  EXPECT_EQ(withTexts->width(), w);
  EXPECT_EQ(withTexts->height(), h);
  // More than 400 of 765 means channels averaging below 122, which takes real strokes. The limit
  // of 60 for the blank plan still allows a near-white background.
  EXPECT_GT(leftCellInk(*withTexts), 400) << "name and address are drawn";

  Renderer blank;
  blank.plan.Call("init", w, h, 0.0f);
  blank.plan.Call("Set", "", "", "");
  blank.plan.Call("draw");
  const auto withoutTexts = Decode(blank.plan.CallBytes("getBitmap"));
  ASSERT_NE(withoutTexts, nullptr);
  EXPECT_LT(leftCellInk(*withoutTexts), 60) << "empty texts leave the cell empty";
  // The frame is there either way.
  EXPECT_GT(DarkestAround(*withoutTexts, title.x, title.y + title.h / 2).Darkness(), 300);
}

TEST(LayoutDraw2DPlugin, CallsOutOfOrderAreIgnoredOrGiveEmptyResults) {
  // An album path is given so that save fails for want of an image, not for want of a folder.
  Renderer fresh(Scratch("unused"));
  EXPECT_TRUE(fresh.plan.CallBytes("getBitmap").empty());
  EXPECT_FALSE(fresh.plan.CallBool("save"));
  fresh.plan.Call("Set", "a", "b", "c");
  fresh.plan.Call("addPoint", "墙", 1.0f, 2.0f, 0);
  fresh.plan.Call("draw");
  EXPECT_TRUE(fresh.plan.CallBytes("getBitmap").empty()) << "draw before init draws nothing";

  fresh.plan.Call("init", 300, 400, 0.0f);
  EXPECT_TRUE(fresh.plan.CallBytes("getBitmap").empty()) << "no image before draw";
  EXPECT_FALSE(fresh.plan.CallBool("save"));
  fresh.plan.Call("draw");
  const Bytes afterLatePoints = fresh.plan.CallBytes("getBitmap");

  // Points and texts sent before init are not part of the plan.
  Renderer clean;
  clean.plan.Call("init", 300, 400, 0.0f);
  clean.plan.Call("draw");
  // Comparing bytes works because both renderers have the same size and no content, and it
  // requires equal plans to encode identically.
  EXPECT_EQ(afterLatePoints, clean.plan.CallBytes("getBitmap"));

  // A second init starts over: the first plan's points are gone.
  Renderer twice;
  twice.plan.Call("init", 300, 400, 0.0f);
  plan_fixture::RoomWithDoorWindowRailing().Feed(twice.plan);
  twice.plan.Call("init", 300, 400, 0.0f);
  twice.plan.Call("draw");
  EXPECT_EQ(twice.plan.CallBytes("getBitmap"), clean.plan.CallBytes("getBitmap"));

  // After destroy, everything but init is ignored again.
  twice.plan.Call("destroy");
  twice.plan.Call("addPoint", "墙", 1.0f, 2.0f, 0);
  twice.plan.Call("draw");
  EXPECT_TRUE(twice.plan.CallBytes("getBitmap").empty());
  EXPECT_FALSE(twice.plan.CallBool("save"));
}

TEST(LayoutDraw2DPlugin, InitClampsSizesAndBadNumbersDoNotBreakTheDrawing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    int width, height;
    float angle;
    int expectedWidth, expectedHeight;
  };
  // Each side is clamped by itself: -5 x 10 becomes 1 x 10, and 100000 is cut to kMaxSide while 50
  // stays. An angle that is not finite must leave the size alone.
  const std::vector<Case> cases{
      {0, 0, 0.0f, 1, 1},
      {-5, 10, 0.0f, 1, 10},
      {100000, 50, 0.0f, layout2d::PlanDrawing::kMaxSide, 50},
      {2, 3000, nan, 2, 3000},
      {320, 240, inf, 320, 240},
  };
  for (const Case& c : cases) {
    Renderer r;
    r.plan.Call("init", c.width, c.height, c.angle);
    r.plan.Call("Set", "名称", "地址", "时间");
    plan_fixture::RoomWithDoorWindowRailing().Feed(r.plan);
    r.plan.Call("addPoint", "墙", nan, 1.0f, 0);   // skipped
    // Finite, so unlike NaN it is a legal number, but it joins group 0 and stretches that run's
    // extent enormously.
    r.plan.Call("addPoint", "墙", 1e30f, -1e30f, 0);
    r.plan.Call("addPoint", "", 0.0f, 0.0f, 7);    // one-point run, no name
    // The bytes FF and FE never occur in valid UTF-8, and the tag would matter wherever a name
    // were read as markup.
    r.plan.Call("addPoint", "\xff\xfe<b>", 1.0f, 1.0f, 8);
    r.plan.Call("draw");
    const auto image = Decode(r.plan.CallBytes("getBitmap"));
    ASSERT_NE(image, nullptr) << c.width << " x " << c.height;
    EXPECT_EQ(image->width(), c.expectedWidth);
    EXPECT_EQ(image->height(), c.expectedHeight);
  }
}

TEST(LayoutDraw2DPlugin, SaveStoresNewFilesAndNeverReplacesOne) {
  const fs::path album = Scratch("save") / "Pictures" / "Halvorn";  // made on first save
  Renderer r(album);
  r.plan.Call("init", 200, 300, 0.0f);
  plan_fixture::LShapedRoom().Feed(r.plan);
  r.plan.Call("draw");
  const Bytes png = r.plan.CallBytes("getBitmap");

  // The folder must exist first, since an ofstream creates files but no parent folders.
  fs::create_directories(album);
  {
    // Takes the name the first save would choose. The inner block closes the stream, so the text
    // is on disk before save runs.
    std::ofstream taken(album / "Halvorn-20240102-030405.png");
    taken << "someone else's picture";
  }
  ASSERT_TRUE(r.plan.CallBool("save"));
  ASSERT_TRUE(r.plan.CallBool("save"));
  // The taken name pushes the first save to -1 and the second to -2. They sort ahead of the plain
  // name because '-' comes before '.' in ASCII.
  EXPECT_EQ(FilesIn(album), (std::vector<fs::path>{"Halvorn-20240102-030405-1.png", "Halvorn-20240102-030405-2.png",
                                                    "Halvorn-20240102-030405.png"}))
      << "no temporary file is left behind";
  const Bytes kept = ReadFile(album / "Halvorn-20240102-030405.png");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "someone else's picture");
  EXPECT_EQ(ReadFile(album / "Halvorn-20240102-030405-1.png"), png);
  EXPECT_EQ(ReadFile(album / "Halvorn-20240102-030405-2.png"), png);
  // Two steps up from Pictures/Halvorn is the scratch folder itself.
  fs::remove_all(album.parent_path().parent_path());
}

TEST(LayoutDraw2DPlugin, SaveCreatesAMissingAlbumFolder) {
  const fs::path root = Scratch("create");
  const fs::path album = root / "a" / "b";
  Renderer r(album);
  r.plan.Call("init", 100, 100, 0.0f);
  r.plan.Call("draw");
  ASSERT_TRUE(r.plan.CallBool("save"));
  const Bytes stored = ReadFile(album / "Halvorn-20240102-030405.png");
  // Must stop the test if it fails: a missing file reads as empty, and begin() + 8 would then run
  // past the end.
  ASSERT_GE(stored.size(), 8u);
  EXPECT_EQ(std::string(stored.begin(), stored.begin() + 8), "\x89PNG\r\n\x1a\n");
  fs::remove_all(root);
}

TEST(LayoutDraw2DPlugin, SaveReportsFalseWhenTheAlbumCannotBeWritten) {
  const fs::path root = Scratch("blocked");
  fs::create_directories(root);
  const fs::path file = root / "not-a-folder";
  std::ofstream(file) << "x";
  // Two different causes: a folder cannot be created beneath a regular file, and an empty path
  // names no album at all.
  for (const fs::path& album : {file / "Halvorn", fs::path()}) {
    Renderer r(album);
    r.plan.Call("init", 100, 100, 0.0f);
    r.plan.Call("draw");
    EXPECT_FALSE(r.plan.CallBool("save")) << album;
    EXPECT_FALSE(r.plan.CallBytes("getBitmap").empty()) << "the drawn image stays available";
  }
  fs::remove_all(root);
}

TEST(LayoutDraw2DPlugin, SaveReportsFalseWhenTheFileCannotBeWrittenWhole) {
  // A file size limit makes write() fail part-way, as a full disk does.
  const fs::path album = Scratch("full");
  Renderer r(album);
  r.plan.Call("init", 400, 400, 0.0f);
  plan_fixture::LShapedRoom().Feed(r.plan);
  r.plan.Call("draw");
  // Makes sure that the 1000 byte limit set below really falls inside the image.
  ASSERT_GT(r.plan.CallBytes("getBitmap").size(), 2000u);

  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  // Only the soft limit is lowered; with the hard limit untouched, an ordinary user can raise it
  // again afterwards.
  small.rlim_cur = 1000;
  // By default SIGXFSZ ends the process. Ignored, it lets write() return an error that save can
  // report, so this has to come before the limit is set.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked later because the limit holds for the whole process, including
  // a test log written to a file.
  const bool saved = r.plan.CallBool("save");
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved);
  EXPECT_TRUE(FilesIn(album).empty()) << "neither a partial image nor a temporary file stays";
  EXPECT_TRUE(r.plan.CallBool("save")) << "a later save with room succeeds";
  fs::remove_all(album);
}

// Root ignores folder permissions, so as root (in CI) the album is a
// read-only file system instead.
TEST(LayoutDraw2DPlugin, SaveReportsFalseForAFolderWithoutWritePermission) {
  // Filled only for root. Declared ahead of the Renderer, it outlives the object that saves into
  // it.
  std::optional<fstest::SmallFileSystem> readOnly;
  fs::path album = Scratch("readonly");
  if (::geteuid() == 0) {
    readOnly.emplace(1 << 20);
    if (!readOnly->mounted()) GTEST_SKIP() << readOnly->reason();
    ASSERT_TRUE(readOnly->MakeReadOnly());
    album = readOnly->path();
  } else {
    // Mode 0500 still allows listing. Without read permission FilesIn would return an empty list
    // whatever the folder held, and the check below would prove nothing.
    fs::create_directories(album);
    ::chmod(album.c_str(), 0500);
  }
  Renderer r(album);
  r.plan.Call("init", 100, 100, 0.0f);
  r.plan.Call("draw");
  EXPECT_FALSE(r.plan.CallBool("save"));
  EXPECT_TRUE(FilesIn(album).empty());
  // Write permission comes back first, because remove_all could not delete a stray file from a
  // folder it may not change.
  if (!readOnly) {
    ::chmod(album.c_str(), 0700);
    fs::remove_all(album);
  }
}
