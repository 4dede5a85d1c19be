// The layout screen's 2D view driving the real plan renderer plug-in through
// the bridge: when the layout's time is stamped, what reaches the renderer,
// the plan image shown, saving to the album and writing the layout file, and
// a renderer missing from the bridge.
//
// What reached the renderer is read off its own output: the view's image is
// compared pixel for pixel with a drawing that a second renderer instance
// makes from the expected calls, and with one that differs in a single call,
// which must not match.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/SmallFileSystem.h"
#include "LayoutScreenFixture.h"
#include "bridge/JavaObject.h"
#include "bridge/Registry.h"
#include "common/Dialog.h"
#include "device/SimulatedPhone.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "layout/LayoutDraw2D.h"
#include "layout2d/Layout2dPlugin.h"
#include "model/Point.h"
#include "storage/FileManager.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/RawImage.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Texture2D;
using engine::Vector3;
using Halvorn::Global;

namespace {

constexpr const char* kRenderer = "com.nimbrel.layout2d.LayoutDraw2D";

// A wall-clock time in Shanghai (UTC+8 all year) as an instant.
std::chrono::system_clock::time_point Shanghai(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  using namespace std::chrono;
  return sys_days{year{y} / month{mo} / day{d}} + hours{h - 8} + minutes{mi} + seconds{s};
}

std::vector<std::string> FilesIn(const fs::path& dir, const std::string& extension) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().extension() == extension) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool SamePixels(const Texture2D* a, const Texture2D* b) {
  return a && b && a->width() == b->width() && a->height() == b->height() && a->pixels() == b->pixels();
}

// The plan points of a run through `corners`, as the renderer is to get
// them: last corner first, each carrying the tool of the segment ending
// there, the first corner last with the first segment's tool.
std::vector<Point> RunPoints(const std::string& tool, const std::vector<Vector3>& corners, int group) {
  std::vector<Point> points;
  for (size_t i = corners.size(); i-- > 0;) points.emplace_back(tool, corners[i].x, corners[i].z, group);
  return points;
}

// 12 points in the UI's pixels of a screen that does not give its pixels
// per point (counted as the reference phone's 3).
constexpr float kReadableOnReference = 36.0f;

// The renderer's own drawing of a plan, made on a new instance of the class;
// minText: its least text size in image pixels (0: none asked for).
std::shared_ptr<Texture2D> Drawing(int width, int height, float angle, const std::vector<Point>& points,
                                   const std::optional<std::vector<std::string>>& texts,
                                   float minText = kReadableOnReference) {
  bridge::JavaObject renderer(kRenderer);
  renderer.Call("init", width, height, angle);
  if (minText > 0.0f) renderer.Call("setMinTextSize", minText);
  if (texts) renderer.Call("Set", (*texts)[0], (*texts)[1], (*texts)[2]);
  for (const Point& p : points) renderer.Call("addPoint", p.name, p.x, p.y, p.groupID);
  renderer.Call("draw");
  return Texture2D::Decode(renderer.CallBytes("getBitmap"));
}

const std::vector<Vector3> kRoom{{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}, {0, 0, 0}};
const std::vector<Vector3> kStore{{6, 0, 0}, {8, 0, 0}, {8, 0, 2}, {6, 0, 2}, {6, 0, 0}};

// The layout screen opened as its openers open it (Set right after making
// it) on a simulated phone with its own data folder, the real renderer
// registered with the bridge and saving into its own album folder, and the
// clock fixed at 2019-05-14 09:30:12 in Shanghai.
class PlanView : public layouttest::LayoutScreen {
 protected:
  fs::path scratch;
  fs::path data;
  fs::path album;
  std::optional<device::SimulatedPhone> phone;
  LayoutDraw2D* view = nullptr;
  int width = 0;   // the view's size when Set was called, whole units
  int height = 0;

  void SetUp() override {
    layouttest::LayoutScreen::SetUp();
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    scratch = fs::path(testing::TempDir()) / ("plan-view-" + test + "-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    data = scratch / "data";
    album = scratch / "album";
    phone.emplace(rt);
    phone->SetPersistentDataPath(data);
    Global::bLoadFromLocal = false;
    device::LocalClock::SetFixedNow(Shanghai(2019, 5, 14, 9, 30, 12));
    UseRenderer(album);
  }
  void TearDown() override {
    bridge::Registry::Default().Unregister(kRenderer);
    LayoutDraw2D::obj = bridge::JavaObject();
    Global::bLoadFromLocal = false;
    Global::northAngle = 0.0f;
    phone.reset();
    fs::remove_all(scratch);
    layouttest::LayoutScreen::TearDown();
  }

  // Registers the plug-in as the app does, saving into `albumFolder`, and
  // drops the process's renderer so that the next view makes a new one.
  static void UseRenderer(const fs::path& albumFolder) {
    bridge::Registry::Default().Unregister(kRenderer);
    layout2d::RegisterLayout2dPlugin(bridge::Registry::Default(), albumFolder);
    LayoutDraw2D::obj = bridge::JavaObject();
  }

  void OpenWith(const std::string& name, const std::string& address, const std::string& dateTime) {
    root = Open(scenes::LayoutTemplate());
    ASSERT_NE(root, nullptr);
    screen = root->GetComponent<Layout>();
    ASSERT_NE(screen, nullptr);
    view = screen->layoutDraw2D;
    ASSERT_NE(view, nullptr);
    const ui::Rect r = ui::RectTransform::Of(view->gameObject())->rect();
    width = static_cast<int>(r.width);
    height = static_cast<int>(r.height);
    view->Set(name, address, 116.39f, 39.91f, dateTime);
  }

  GameObject* Child(const std::string& path) const {
    engine::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  GameObject* SaveButton() const { return Child("Layout2D/SaveButton"); }
  const Texture2D* Shown() const { return view->image->texture().get(); }

  // The message dialogs open over the layout screen.
  std::vector<Dialog*> Dialogs() const {
    std::vector<Dialog*> out;
    for (engine::Transform* t : root->transform()->children())
      if (!t->gameObject()->isDestroyed())
        if (auto* d = t->gameObject()->GetComponent<Dialog>()) out.push_back(d);
    return out;
  }
  // Checks the one open dialog and closes it with its OK button.
  void ExpectDialogAndClose(const std::string& content) {
    const std::vector<Dialog*> open = Dialogs();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->content->text, content);
    EXPECT_EQ(open[0]->title->text, "提示信息");
    EXPECT_TRUE(open[0]->okButton->gameObject()->activeSelf());
    EXPECT_FALSE(open[0]->cancelButton->gameObject()->activeSelf());
    Tap(open[0]->okButton->gameObject());
    EXPECT_TRUE(Dialogs().empty());
  }

  fs::path LayoutFile() const { return data / "20190514093012.yxml"; }
};

TEST_F(PlanView, ANewLayoutIsStampedAtItsFirstDrawingAndItsFileIsNamedFromThatInstant) {
  AddRun("墙", kRoom);
  device::LocalClock::SetFixedNow(Shanghai(2019, 5, 14, 9, 29, 0));  // the screen opens
  OpenWith("阳光花园 1201", "湖北省武汉市洪山区", "");
  EXPECT_EQ(view->_dateTime, "");
  EXPECT_FALSE(view->now.has_value());

  device::LocalClock::SetFixedNow(Shanghai(2019, 5, 14, 9, 30, 12));  // its first frame
  rt.RunFrames(1);
  EXPECT_EQ(view->_dateTime, "2019-05-14 09:30:12");
  const Texture2D* shown = Shown();
  ASSERT_NE(shown, nullptr);

  // Later frames neither stamp again nor redraw, even with new segments.
  device::LocalClock::SetFixedNow(Shanghai(2019, 5, 14, 9, 45, 0));
  Add("墙", {10, 0, 0}, {12, 0, 0}, 1);
  rt.RunFrames(3);
  EXPECT_EQ(view->_dateTime, "2019-05-14 09:30:12");
  EXPECT_EQ(Shown(), shown);

  // "Set" carried the stamped time: the drawing matches the renderer's own
  // with that time, not with the time the screen opened.
  const std::vector<Point> points = RunPoints("墙", kRoom, 0);
  const std::vector<std::string> texts{"阳光花园 1201", "湖北省武汉市洪山区", "2019-05-14 09:30:12"};
  EXPECT_TRUE(SamePixels(shown, Drawing(width, height, -0.0f, points, texts).get()));
  EXPECT_FALSE(SamePixels(
      shown, Drawing(width, height, -0.0f, points, std::vector<std::string>{texts[0], texts[1], "2019-05-14 09:29:00"})
                 .get()));

  Tap(SaveButton());
  EXPECT_EQ(FilesIn(data, ".yxml"), std::vector<std::string>{"20190514093012.yxml"});
  const std::optional<Header> header = FileManager::ParserXML(LayoutFile().string());
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->dateTime, "2019-05-14 09:30:12");
  EXPECT_EQ(header->name, "阳光花园 1201");
  EXPECT_EQ(header->address, "湖北省武汉市洪山区");
  EXPECT_FLOAT_EQ(header->longitude, 116.39f);
  EXPECT_FLOAT_EQ(header->latitude, 39.91f);
}

TEST_F(PlanView, AReopenedLayoutHidesSaveFromSetOnAndKeepsItsSavedTime) {
  Global::bLoadFromLocal = true;
  AddRun("墙", kRoom);
  OpenWith("旧户型", "武汉", "2018-01-02 03:04:05");
  EXPECT_FALSE(SaveButton()->activeSelf());  // before any frame
  rt.RunFrames(2);
  EXPECT_FALSE(SaveButton()->activeSelf());
  EXPECT_EQ(view->_dateTime, "2018-01-02 03:04:05");
  EXPECT_FALSE(view->now.has_value());
  EXPECT_TRUE(SamePixels(Shown(), Drawing(width, height, -0.0f, RunPoints("墙", kRoom, 0),
                                          std::vector<std::string>{"旧户型", "武汉", "2018-01-02 03:04:05"})
                                      .get()));
  EXPECT_TRUE(FilesIn(data, ".yxml").empty());
}

TEST_F(PlanView, SavingTwiceKeepsOneLayoutFileAndOneAlbumImage) {
  AddRun("墙", kRoom);
  OpenWith("A", "B", "");
  rt.RunFrames(1);
  ASSERT_TRUE(SaveButton()->activeSelf());

  Tap(SaveButton());
  EXPECT_TRUE(view->bSaved);
  EXPECT_FALSE(SaveButton()->activeSelf());
  ASSERT_EQ(FilesIn(data, ".yxml"), std::vector<std::string>{"20190514093012.yxml"});
  const std::vector<std::string> images = FilesIn(album, ".png");
  ASSERT_EQ(images.size(), 1u);
  // The album holds the plan that the view shows.
  EXPECT_TRUE(SamePixels(Texture2D::Decode(ReadBytes(album / images[0])).get(), Shown()));
  const std::vector<std::uint8_t> firstFile = ReadBytes(LayoutFile());
  ExpectDialogAndClose("文件成功保存至系统相簿！");

  // The handler run again (the button is hidden, so only code can) changes
  // nothing: no dialog, no second image, the file as first written.
  device::LocalClock::SetFixedNow(Shanghai(2019, 5, 14, 9, 40, 0));
  Add("窗", {0, 0, 3}, {0, 0, 1.5f}, 0);
  view->save();
  rt.RunFrames(1);
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_FALSE(SaveButton()->activeSelf());
  EXPECT_EQ(FilesIn(album, ".png"), images);
  EXPECT_EQ(FilesIn(data, ".yxml"), std::vector<std::string>{"20190514093012.yxml"});
  EXPECT_EQ(ReadBytes(LayoutFile()), firstFile);
}

TEST_F(PlanView, AFailedImageSaveIsReportedKeepsTheButtonAndStillWritesTheLayoutFile) {
  // A folder that cannot be made, even by root: its parent is a regular file.
  const fs::path blocker = scratch / "not-a-folder";
  std::ofstream(blocker) << "x";
  UseRenderer(blocker / "album");
  AddRun("墙", kRoom);
  OpenWith("A", "B", "");
  rt.RunFrames(1);

  Tap(SaveButton());
  EXPECT_FALSE(view->bSaved);
  EXPECT_TRUE(SaveButton()->activeSelf());
  ASSERT_EQ(FilesIn(data, ".yxml"), std::vector<std::string>{"20190514093012.yxml"});
  const std::vector<std::uint8_t> firstFile = ReadBytes(LayoutFile());
  ExpectDialogAndClose("文件保存失败！");

  // Once the album can be written, the button repeats the image save; the
  // layout file keeps what its first attempt wrote.
  fs::remove(blocker);
  Add("窗", {0, 0, 3}, {0, 0, 1.5f}, 0);
  Tap(SaveButton());
  EXPECT_TRUE(view->bSaved);
  EXPECT_FALSE(SaveButton()->activeSelf());
  EXPECT_EQ(FilesIn(blocker / "album", ".png").size(), 1u);
  EXPECT_EQ(FilesIn(data, ".yxml"), std::vector<std::string>{"20190514093012.yxml"});
  EXPECT_EQ(ReadBytes(LayoutFile()), firstFile);
  ExpectDialogAndClose("文件成功保存至系统相簿！");
}

// The image stored but the layout file not: that is a failed save, and the
// button stays so that the layout is not lost.
TEST_F(PlanView, AFailedLayoutFileIsReportedAndKeepsTheButton) {
  const fs::path blocker = scratch / "blocker";
  std::ofstream(blocker) << "x";
  phone->SetPersistentDataPath(blocker / "data");  // cannot be made, even by root
  AddRun("墙", kRoom);
  OpenWith("A", "B", "");
  rt.RunFrames(1);

  Tap(SaveButton());
  EXPECT_FALSE(view->bSaved);
  EXPECT_TRUE(SaveButton()->activeSelf());
  ExpectDialogAndClose("文件保存失败！");

  fs::remove(blocker);
  Tap(SaveButton());
  EXPECT_TRUE(view->bSaved);
  EXPECT_FALSE(SaveButton()->activeSelf());
  EXPECT_EQ(FilesIn(blocker / "data", ".yxml"), std::vector<std::string>{"20190514093012.yxml"});
  ExpectDialogAndClose("文件成功保存至系统相簿！");
}

// The case as a user met it: the album has room, the data folder's disk is
// full. The failure shows, the earlier layout keeps its bytes, nothing
// partial is left, and the save works once there is room again.
TEST_F(PlanView, AFullDataFolderIsAFailedSaveAndKeepsEarlierLayouts) {
  fstest::SmallFileSystem disk(256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  const fs::path earlier = disk.path() / "20180101000000.yxml";
  std::ofstream(earlier, std::ios::binary) << "<Layout>an earlier layout</Layout>";
  const std::vector<std::uint8_t> earlierBytes = ReadBytes(earlier);
  disk.Fill();
  phone->SetPersistentDataPath(disk.path());
  AddRun("墙", kRoom);
  OpenWith("A", "B", "");
  rt.RunFrames(1);

  Tap(SaveButton());
  EXPECT_FALSE(view->bSaved);
  EXPECT_TRUE(SaveButton()->activeSelf());
  ExpectDialogAndClose("文件保存失败！");
  EXPECT_EQ(ReadBytes(earlier), earlierBytes);
  std::vector<std::string> names;  // every name, hidden ones included
  for (const auto& entry : fs::directory_iterator(disk.path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"20180101000000.yxml", "filler"}));

  fs::remove(disk.path() / "filler");
  Tap(SaveButton());
  EXPECT_TRUE(view->bSaved);
  EXPECT_EQ(FilesIn(disk.path(), ".yxml"), (std::vector<std::string>{"20180101000000.yxml", "20190514093012.yxml"}));
  ExpectDialogAndClose("文件成功保存至系统相簿！");
}

TEST_F(PlanView, AMissingRendererIsLoggedOnceAndTheScreenStaysUsable) {
  bridge::Registry::Default().Unregister(kRenderer);
  LayoutDraw2D::obj = bridge::JavaObject();
  AddRun("墙", kRoom);
  const size_t from = engine::Log::Lines().size();
  OpenWith("A", "B", "");
  rt.RunFrames(30);
  auto failures = [from] {
    int n = 0;
    const auto& lines = engine::Log::Lines();
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].level == engine::LogLevel::Error && lines[i].text.find("LayoutDraw2D") != std::string::npos) ++n;
    return n;
  };
  EXPECT_EQ(failures(), 1);
  EXPECT_EQ(Shown(), nullptr);

  // Saving still works as far as it can: the failure is reported, the
  // layout file written.
  Tap(SaveButton());
  EXPECT_TRUE(SaveButton()->activeSelf());
  EXPECT_EQ(FilesIn(data, ".yxml"), std::vector<std::string>{"20190514093012.yxml"});
  ExpectDialogAndClose("文件保存失败！");

  // The draw is not retried: when the renderer turns up and the next layout
  // screen makes it, that screen draws and this one still shows nothing.
  GameObject* first = root;
  LayoutDraw2D* firstView = view;
  layout2d::RegisterLayout2dPlugin(bridge::Registry::Default(), album);
  OpenWith("B", "", "");
  rt.RunFrames(5);
  EXPECT_NE(Shown(), nullptr);
  EXPECT_EQ(firstView->image->texture(), nullptr);
  EXPECT_EQ(failures(), 1);

  // Back closes each screen.
  Tap(Child("BackButton"));
  root = first;
  Tap(Child("BackButton"));
  EXPECT_EQ(rt.Find("Layout"), nullptr);
}

TEST_F(PlanView, OnAScreenShorterThanTheReferenceThePlansTextsStillReadAt12Points) {
  // 360 x 640 points: the UI shrinks to fit, so the image's pixels show smaller.
  rt.screen().width = 720;
  rt.screen().height = 1280;
  rt.screen().pixelsPerPoint = 2.0f;
  const float uiScale = ui::Canvas::ScaleFactor(rt.screen());
  ASSERT_LT(uiScale, 2.0f / 3.0f);
  AddRun("墙", kRoom);
  OpenWith("户型", "地址", "2020-02-03 04:05:06");
  rt.RunFrames(1);
  // 12 points are 24 screen pixels, uiScale screen pixels an image pixel.
  const float least = 24.0f / uiScale;
  const std::vector<std::string> texts{"户型", "地址", "2020-02-03 04:05:06"};
  const std::vector<Point> points = RunPoints("墙", kRoom, 0);
  EXPECT_TRUE(SamePixels(Shown(), Drawing(width, height, -0.0f, points, texts, least).get()));
  EXPECT_FALSE(SamePixels(Shown(), Drawing(width, height, -0.0f, points, texts).get()));
}

TEST_F(PlanView, TheViewShowsTheRenderersDrawingOfThePlanAtTheViewsSize) {
  enum class Differs { kWithoutSet, kFirstRunOnly, kAngleNotNegated, kNoTextFloor };
  struct Case {
    const char* what;
    float northAngle;
    std::vector<std::vector<Vector3>> runs;
    Differs differs;  // the one change to the expected calls that must show
  };
  const Case cases[] = {
      {"no segments: Set and draw still run", 0.0f, {}, Differs::kWithoutSet},
      {"two runs", 0.0f, {kRoom, kStore}, Differs::kFirstRunOnly},
      {"north angle 30 reaches init as -30", 30.0f, {kRoom}, Differs::kAngleNotNegated},
      {"its texts are asked for at 12 points", 0.0f, {kRoom, kStore}, Differs::kNoTextFloor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Global::northAngle = c.northAngle;
    std::vector<Point> points;
    std::vector<Point> firstRun;
    for (size_t g = 0; g < c.runs.size(); ++g) {
      AddRun("墙", c.runs[g], static_cast<int>(g));
      const std::vector<Point> run = RunPoints("墙", c.runs[g], static_cast<int>(g));
      points.insert(points.end(), run.begin(), run.end());
      if (g == 0) firstRun = run;
    }
    // The points handed over: run by run, the first group's first.
    EXPECT_EQ(LayoutDraw2D::PlanPoints(), points);
    OpenWith("户型", "地址", "2020-02-03 04:05:06");
    rt.RunFrames(1);

    const Texture2D* shown = Shown();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width(), width);
    EXPECT_EQ(shown->height(), height);
    const std::vector<std::string> texts{"户型", "地址", "2020-02-03 04:05:06"};
    EXPECT_TRUE(SamePixels(shown, Drawing(width, height, -c.northAngle, points, texts).get()));
    std::shared_ptr<Texture2D> other;
    switch (c.differs) {
      case Differs::kWithoutSet:
        other = Drawing(width, height, -c.northAngle, points, std::nullopt);
        break;
      case Differs::kFirstRunOnly:
        other = Drawing(width, height, -c.northAngle, firstRun, texts);
        break;
      case Differs::kAngleNotNegated:
        other = Drawing(width, height, c.northAngle, points, texts);
        break;
      case Differs::kNoTextFloor:
        other = Drawing(width, height, -c.northAngle, points, texts, 0.0f);
        break;
    }
    EXPECT_FALSE(SamePixels(shown, other.get()));

    rt.DestroyImmediate(root);
    Global::linesManager.Clear();
    store.clear();
  }
}

TEST_F(PlanView, ClosingTheScreenEndsThePlanAndTheNextScreenReusesTheRenderer) {
  AddRun("墙", kRoom);
  OpenWith("A", "B", "");
  rt.RunFrames(1);
  ASSERT_NE(Shown(), nullptr);
  ASSERT_FALSE(LayoutDraw2D::obj.CallBytes("getBitmap").empty());

  Tap(Child("BackButton"));
  EXPECT_EQ(rt.Find("Layout"), nullptr);
  EXPECT_TRUE(LayoutDraw2D::obj.CallBytes("getBitmap").empty());  // "destroy" reached it

  // With the class gone from the bridge only the instance already made can draw.
  const std::shared_ptr<Texture2D> expected =
      Drawing(width, height, -0.0f, RunPoints("墙", kRoom, 0), std::vector<std::string>{"二号", "", "2018-01-02 03:04:05"});
  bridge::Registry::Default().Unregister(kRenderer);
  Global::bLoadFromLocal = true;
  OpenWith("二号", "", "2018-01-02 03:04:05");
  rt.RunFrames(1);
  EXPECT_TRUE(SamePixels(Shown(), expected.get()));
}

}  // namespace
