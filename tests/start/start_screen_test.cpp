// The start screen driven as a user drives it: the list of saved layouts
// read from real files, entries opened in the real layout screen, the
// measure command loading scene Main in the background, and the banner of
// the real banner-ad plug-in.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "StartScreenFixture.h"
#include "common/Dialog.h"
#include "layout/Layout.h"
#include "layout/LayoutDraw2D.h"
#include "layout/LayoutDraw3D.h"
#include "model/LinesManager.h"
#include "storage/FileManager.h"
#include "ui/Button.h"
#include "ui/RawImage.h"
#include "ui/Text.h"

using namespace starttest;

namespace {

// Rects have their origin at the lower edge and y grows upward, so something at the top of the
// screen has y + height equal to this value. Half of it, 1170, is the height of the tap aimed at
// the middle of the screen.
constexpr float kScreenHeight = 2340.0f;

// Two segments of group 0 followed by one of group 1, so reopening this layout must give two runs,
// of two segments and of one. The window's negative z checks that signs survive the file.
const SavedLayout kStudy{"书房",
                         "上海市黄浦区人民大道200号",
                         {2019, 5, 14, 9, 30, 12},
                         37.5f,
                         121.4737f,
                         31.2304f,
                         {{"墙", 0, {0, 0, 0}, {3, 0, 0}},
                          {"墙", 0, {3, 0, 0}, {3, 0, 2.25f}},
                          {"窗户", 1, {5, 0, -0.4367f}, {6.5f, 0, -0.4367f}}}};

// Three segments of the single group 0, the last ending where the first starts, so they form one
// run. The angle is negative, and the one-digit date parts show up missing zeros: the screen must
// read 2020-01-02 03:04:05.
const SavedLayout kKitchen{"厨房",
                           "武汉市洪山区珞喻路1037号",
                           {2020, 1, 2, 3, 4, 5},
                           -12.25f,
                           114.40957f,
                           30.460993f,
                           {{"墙", 0, {0, 0, 0}, {2, 0, 0}},
                            {"墙", 0, {2, 0, 0}, {2, 0, 2}},
                            {"墙", 0, {2, 0, 2}, {0, 0, 0}}}};

// Gives null both when no object has the name and when the object found is already destroyed, so a
// null result means that the layout screen is closed.
Layout* OpenLayoutScreen(const App& app) {
  GameObject* g = app.rt.Find("Layout");
  return g && !g->isDestroyed() ? g->GetComponent<Layout>() : nullptr;
}

// Matches the full path kept in the entry's header, so a test finds its entry whatever order the
// folder was listed in. Null means the file is not listed; the tests use the result unchecked, so
// pass a file that the list shows.
Item* EntryFor(const App& app, const fs::path& file) {
  for (Item* item : app.entries())
    if (item && item->_header.filePathName == file.string()) return item;
  return nullptr;
}

// The count is compared first because the loop indexes l.segments with positions from the shared
// collection. A failed ASSERT returns from this helper but not from the calling test, which goes
// on with its next line.
void ExpectSegmentsOf(const SavedLayout& l) {
  ASSERT_EQ(Global::linesManager.Count(), static_cast<int>(l.segments.size()));
  for (int i = 0; i < Global::linesManager.Count(); ++i) {
    SCOPED_TRACE("segment " + std::to_string(i));
    const Line* line = Global::linesManager.Get(i);
    const Segment& s = l.segments[i];
    EXPECT_EQ(line->toolName, s.tool);
    EXPECT_EQ(line->groupID, s.group);
    EXPECT_EQ(line->GetStart(), s.start);
    EXPECT_EQ(line->GetEnd(), s.end);
  }
}

}  // namespace

// Each case gives the app a data folder without a single readable layout. No button is tapped
// here: opening the start screen must itself clear the old state, raise the mask and begin loading
// Main.
TEST_F(StartScreenTest, WithoutAReadableLayoutItGoesStraightToMeasuring) {
  struct Case {
    const char* name;
    // Receives an empty temporary folder, fills it as the case needs and returns the path handed
    // to the app, which may be empty or name a folder that does not exist.
    std::function<fs::path(const fs::path& dir)> data;  // the phone's data folder
  };
  const Case cases[] = {
      {"no data folder set", [](const fs::path&) { return fs::path{}; }},
      {"data folder missing", [](const fs::path& dir) { return dir / "never-made"; }},
      {"empty data folder", [](const fs::path& dir) { return dir; }},
      {"only files that cannot be read",
       [](const fs::path& dir) {
         WriteBytes(dir / "broken.yxml", "not a layout at all");
         WriteBytes(dir / "empty.yxml", "");
         // This one is well-formed XML with a Data element, but its Attribute has no angle. It
         // lies in a subfolder, so it also covers files below the top level.
         WriteBytes(dir / "rooms/no-angle.yxml",
                    "<?xml version=\"1.0\"?><Layout><Attribute name=\"a\" address=\"b\" time=\"c\" "
                    "longtitude=\"1\" latitude=\"2\" /><Data /></Layout>");
         // A good layout under another extension is not a layout file.
         const fs::path good = WriteLayout(dir / "elsewhere", kStudy);
         // The last extension is now .bak, so a check that merely looked for .yxml somewhere in
         // the name would list this file and fail the case.
         fs::rename(good, dir / "study.yxml.bak");
         fs::remove_all(dir / "elsewhere");
         return dir;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases run in one test body, so SetUp is not repeated between them. The expectations
    // below, such as exactly one destroyBanner line, count for a single case and need a fresh
    // start each time.
    Reset();
    TempDir dir("none");
    const fs::path data = c.data(dir.path());
    // The flag and the old segment imitate a layout reopened earlier. Without them, the checks for
    // an empty collection and a false flag would pass even if the start screen cleared nothing.
    Global::bLoadFromLocal = true;
    LeaveOldSegmentBehind();

    App app(data);
    app.Open();
    ASSERT_NE(app.panel(), nullptr);
    ASSERT_NE(app.mask(), nullptr);
    EXPECT_TRUE(app.mask()->activeSelf()) << "the mask covers the screen while Main loads";
    EXPECT_TRUE(app.entries().empty());
    EXPECT_EQ(Global::linesManager.Count(), 0);
    EXPECT_FALSE(Global::bLoadFromLocal);
    EXPECT_EQ(app.mainBuilds, 0) << "Main loads in the background";

    // Runs three frames more than the load itself takes, since the switch to Main comes a frame
    // after loading has reached 0.9.
    app.rt.RunFrames(engine::SceneLoader::kDefaultLoadFrames + 3);
    EXPECT_EQ(app.mainBuilds, 1);
    EXPECT_EQ(app.rt.scenes().activeScene(), "Main");
    EXPECT_EQ(app.panel(), nullptr) << "the start screen went away with its scene";
    EXPECT_NE(app.rt.Find("MeasuringScreen"), nullptr);

    // No list, so no banner: only the removal that measuring always makes.
    EXPECT_EQ(LinesWith("[Dovrena] showBanner"), 0);
    EXPECT_EQ(LinesWith("[Dovrena] destroyBanner"), 1);
    EXPECT_EQ(app.bannerCount(), 0);
  }
}

// Four files are written, one of them in a subfolder and one cut off in the middle of a tag. The
// list must hold the three that can be read and pass over the broken one without an entry.
TEST_F(StartScreenTest, ListsEveryLayoutFileInListingOrderWithPlaceholders) {
  TempDir data("list");
  // Has no segments at all as well as no name: a layout with an empty plan still counts as
  // readable and gets its entry.
  const SavedLayout noName{"", "上海市黄浦区", {2021, 12, 31, 23, 59, 59}, 0.0f, 121.0f, 31.0f, {}};
  // The characters &, < and > have a meaning in XML, so this name comes back whole only if the
  // writer escapes them and the reader undoes it.
  const SavedLayout noAddress{"主卧 & <阳台>", "", {2018, 2, 3, 4, 5, 6}, 90.0f, 114.0f, 30.0f,
                              {{"墙", 0, {0, 0, 0}, {1, 0, 0}}}};
  WriteLayout(data.path(), kStudy);
  WriteLayout(data.path(), noName);
  WriteLayout(data.path() / "old", noAddress);
  WriteBytes(data.path() / "broken.yxml", "<Layout><Attribute name=\"x\"");

  // The order the reader lists them in, whatever the file system gives.
  FileManager listing(data.path());
  ASSERT_EQ(listing.GetFiles(), 3);
  engine::Log::ClearLines();

  App app(data.path());
  app.Open();
  const std::vector<Item*> entries = app.entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_FALSE(app.mask()->activeSelf());
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    ASSERT_NE(entries[i], nullptr);
    const Header& h = listing.headers[i];
    EXPECT_EQ(entries[i]->_header, h);
    EXPECT_EQ(entries[i]->_name->text, h.name.empty() ? "No Name" : h.name);
    EXPECT_EQ(entries[i]->_address->text, h.address) << "an empty address shows nothing";
    EXPECT_EQ(entries[i]->transform()->localScale(), Vector3::one());
  }
  // Every saved value shows once: "No Name" for an empty name, nothing
  // for an empty address.
  std::vector<std::string> names, addresses;
  for (Item* e : entries) {
    names.push_back(e->_name->text);
    addresses.push_back(e->_address->text);
  }
  // The listing order depends on the file system, so both sides are sorted before the comparison.
  // Comparing whole vectors also catches a value that is missing or shown twice.
  std::sort(names.begin(), names.end());
  std::sort(addresses.begin(), addresses.end());
  std::vector<std::string> expectedNames = {"No Name", "书房", "主卧 & <阳台>"};
  std::vector<std::string> expectedAddresses = {"", "上海市黄浦区", "上海市黄浦区人民大道200号"};
  std::sort(expectedNames.begin(), expectedNames.end());
  std::sort(expectedAddresses.begin(), expectedAddresses.end());
  EXPECT_EQ(names, expectedNames);
  EXPECT_EQ(addresses, expectedAddresses);

  // Shown top down in that order, one below the other, inside the screen.
  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    // With y growing upward, the upper entry's bottom edge is its y and the lower entry's top edge
    // is y + height. Equal values are allowed, so entries may touch but not overlap.
    const ui::Rect upper = ui::RectTransform::Of(entries[i]->gameObject())->screenRect();
    const ui::Rect lower = ui::RectTransform::Of(entries[i + 1]->gameObject())->screenRect();
    EXPECT_GE(upper.y, lower.y + lower.height) << "entry " << i << " lies above entry " << i + 1;
    EXPECT_GT(lower.y, 0.0f);
  }

  // Each entry opens its own file.
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE("opening entry " + std::to_string(i));
    app.Tap(app.entries()[i]->gameObject());
    Layout* screen = OpenLayoutScreen(app);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->layoutDraw2D->_name, listing.headers[i].name);
    EXPECT_EQ(screen->layoutDraw2D->_dateTime, listing.headers[i].dateTime);
    // The open screen lies over the list and takes its taps, so it has to be gone before the next
    // entry can be tapped. The ASSERT below ends the test if it stays.
    app.TapPath("Layout", "BackButton");
    ASSERT_EQ(OpenLayoutScreen(app), nullptr);
  }
  app.rt.RunFrames(10);
  EXPECT_EQ(app.mainBuilds, 0) << "with saved layouts nothing starts measuring by itself";
}

// Opens kStudy, goes back and opens kKitchen in the same app. Both have three segments, so if the
// second opening added to the collection instead of replacing it, the count would be 6 rather than
// 3.
TEST_F(StartScreenTest, OpeningALayoutRestoresItsRunsAndShowsItOverTheList) {
  TempDir data("open");
  const fs::path study = WriteLayout(data.path(), kStudy);
  const fs::path kitchen = WriteLayout(data.path(), kKitchen);
  App app(data.path());
  app.Open();
  ASSERT_EQ(app.entries().size(), 2u);
  StartPanel* panel = app.panel();
  engine::Transform* canvas = panel->transform()->parent();

  // Starts from a value that differs from the saved 37.5, so the angle found after the tap must
  // have come from the file.
  Global::northAngle = 0.0f;
  // Places are stored with 7 significant digits: the views get the values
  // read back, as the entry holds them.
  const Header header = EntryFor(app, study)->_header;
  EXPECT_NEAR(header.longitude, kStudy.longitude, 1e-4);
  app.Tap(EntryFor(app, study)->gameObject());

  // The collection: three segments in file order, two runs, the saved angle.
  ExpectSegmentsOf(kStudy);
  // The group numbers in kStudy are 0, 0 and 1, hence a first run of two segments and a second run
  // of one.
  const auto& runs = Global::linesManager.BuildGroupList();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].size(), 2u);
  EXPECT_EQ(runs[1].size(), 1u);
  EXPECT_EQ(Global::northAngle, header.angle);
  // 37.5 needs three digits and is exact in binary, so unlike the longitude it can be compared for
  // equality with the value that was saved.
  EXPECT_EQ(Global::northAngle, kStudy.angle);
  EXPECT_TRUE(Global::bLoadFromLocal);

  // The layout screen lies over the start panel and fills its parent.
  Layout* screen = OpenLayoutScreen(app);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(app.CountNamed("Layout"), 1);
  EXPECT_EQ(screen->transform()->parent(), canvas);
  // Both are children of the same canvas, where the sibling with the higher index lies on top.
  EXPECT_GT(screen->transform()->GetSiblingIndex(), panel->transform()->GetSiblingIndex());
  EXPECT_EQ(screen->transform()->localScale(), Vector3::one());
  const ui::RectTransform* rect = ui::RectTransform::Of(screen->gameObject());
  // Zero offsets say no more than that the rect meets its anchors, so its size on the screen is
  // compared with the canvas as well.
  EXPECT_EQ(rect->offsetMin(), engine::Vector2(0, 0));
  EXPECT_EQ(rect->offsetMax(), engine::Vector2(0, 0));
  const ui::Rect shown = rect->screenRect();
  const ui::Rect whole = ui::RectTransform::Of(canvas->gameObject())->screenRect();
  EXPECT_EQ(shown.width, whole.width);
  EXPECT_EQ(shown.height, whole.height);

  // The header's values in both views; the 2D view hides its save button.
  LayoutDraw2D* view2d = screen->layoutDraw2D;
  EXPECT_EQ(view2d->_name, kStudy.name);
  EXPECT_EQ(view2d->_address, kStudy.address);
  EXPECT_EQ(view2d->_dateTime, "2019-05-14 09:30:12");
  EXPECT_EQ(view2d->_longitude, header.longitude);
  EXPECT_EQ(view2d->_latitude, header.latitude);
  EXPECT_FALSE(view2d->saveBotton->activeSelf());
  EXPECT_EQ(screen->layoutDraw3D->longitude, header.longitude);
  EXPECT_EQ(screen->layoutDraw3D->latitude, header.latitude);

  // The renderer draws the reopened plan, and the 3D model is built from it.
  app.rt.RunFrames(2);
  EXPECT_NE(view2d->image->texture(), nullptr);
  EXPECT_EQ(LinesWith("LayoutDraw2D:"), 0);
  app.TapPath("Layout", "ButtonBar/Layout3DButton");
  EXPECT_TRUE(screen->layoutDraw3D->bDraw);

  // Taps on the list's place reach the layout screen, not the list.
  app.Tap(engine::Vector2{540, kScreenHeight / 2});
  EXPECT_EQ(app.CountNamed("Layout"), 1);
  ExpectSegmentsOf(kStudy);

  // Back closes it; the list is as it was and opens the other layout.
  app.TapPath("Layout", "BackButton");
  EXPECT_EQ(app.CountNamed("Layout"), 0);
  EXPECT_EQ(app.panel(), panel);
  ASSERT_EQ(app.entries().size(), 2u);
  const Header kitchenHeader = EntryFor(app, kitchen)->_header;
  app.Tap(EntryFor(app, kitchen)->gameObject());
  ExpectSegmentsOf(kKitchen);
  EXPECT_EQ(Global::linesManager.BuildGroupList().size(), 1u);
  EXPECT_EQ(Global::northAngle, kKitchen.angle);
  screen = OpenLayoutScreen(app);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->layoutDraw2D->_name, kKitchen.name);
  EXPECT_EQ(screen->layoutDraw2D->_dateTime, "2020-01-02 03:04:05");
  EXPECT_EQ(screen->layoutDraw2D->_longitude, kitchenHeader.longitude);
  EXPECT_EQ(screen->layoutDraw3D->longitude, kitchenHeader.longitude);
  EXPECT_EQ(screen->layoutDraw3D->latitude, kitchenHeader.latitude);
  EXPECT_EQ(app.mainBuilds, 0);
}

TEST_F(StartScreenTest, ALayoutThatCannotBeReadWhenOpenedLeavesTheListUsable) {
  struct Case {
    const char* name;
    // Called after the list has been built from good files. The entry therefore exists with a
    // valid header, and it is the second read, made when the entry is tapped, that meets the
    // damage.
    std::function<void(const fs::path& file)> spoil;
  };
  const Case cases[] = {
      {"overwritten with text", [](const fs::path& f) { WriteBytes(f, "this is not a layout"); }},
      {"deleted", [](const fs::path& f) { fs::remove(f); }},
      {"a segment without its end",
       [](const fs::path& f) {
         // The XML is well formed and the header complete, so the fault lies in the one segment,
         // which has a Start but no End. The whole file must be refused, not opened with that
         // segment left out.
         WriteBytes(f,
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Layout>\n"
                    "  <Attribute name=\"书房\" address=\"\" time=\"\" angle=\"1\" longtitude=\"2\" latitude=\"3\" />\n"
                    "  <Data>\n    <Line name=\"墙\" id=\"0\">\n      <Start x=\"0\" y=\"0\" z=\"0\" />\n"
                    "    </Line>\n  </Data>\n</Layout>\n");
       }},
      {"a group number that is not a number",
       [](const fs::path& f) {
         // Here the segment has both ends, which leaves the id as the sole reason for refusing the
         // file.
         WriteBytes(f,
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Layout>\n"
                    "  <Attribute name=\"书房\" address=\"\" time=\"\" angle=\"1\" longtitude=\"2\" latitude=\"3\" />\n"
                    "  <Data>\n    <Line name=\"墙\" id=\"one\">\n      <Start x=\"0\" y=\"0\" z=\"0\" />\n"
                    "      <End x=\"1\" y=\"0\" z=\"0\" />\n    </Line>\n  </Data>\n</Layout>\n");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    TempDir data("spoilt");
    const fs::path study = WriteLayout(data.path(), kStudy);
    const fs::path kitchen = WriteLayout(data.path(), kKitchen);
    App app(data.path());
    app.Open();
    ASSERT_EQ(app.entries().size(), 2u);
    ASSERT_EQ(app.bannerCount(), 1);

    c.spoil(study);
    // A marker that is neither the 37.5 of the original file nor the 1 in the spoilt headers. If
    // it is still 5 after the tap, no angle was applied.
    Global::northAngle = 5.0f;
    // The number of log lines so far is the index of the next one. Searching from there keeps
    // lines written while the app opened from being taken for the effect of this tap.
    const int before = static_cast<int>(engine::Log::Lines().size());
    app.Tap(EntryFor(app, study)->gameObject());

    // Nothing opens, nothing of the file is applied, a message says why.
    EXPECT_EQ(app.CountNamed("Layout"), 0);
    EXPECT_EQ(Global::linesManager.Count(), 0);
    EXPECT_EQ(Global::northAngle, 5.0f);
    GameObject* dialogObject = app.rt.Find("Dialog");
    ASSERT_NE(dialogObject, nullptr);
    EXPECT_EQ(app.CountNamed("Dialog"), 1);
    Dialog* dialog = dialogObject->GetComponent<Dialog>();
    EXPECT_EQ(dialog->content->text, StartPanel::kOpenFailedText);
    EXPECT_EQ(dialog->title->text, "提示信息");
    EXPECT_TRUE(dialog->okButton->gameObject()->activeSelf());
    EXPECT_FALSE(dialog->cancelButton->gameObject()->activeSelf());
    EXPECT_EQ(dialogObject->transform()->parent(), app.panel()->transform()->parent());

    // The banner went first, before the file was read.
    const int removed = LineIndex("[Dovrena] destroyBanner", before);
    const int unreadable = LineIndex("FileManager: cannot read layout file", before);
    ASSERT_GE(removed, 0);
    ASSERT_GE(unreadable, 0);
    EXPECT_LT(removed, unreadable);
    EXPECT_EQ(app.bannerCount(), 0);

    // OK closes the message; the list is unchanged and still opens layouts.
    app.Tap(dialog->okButton->gameObject());
    EXPECT_EQ(app.CountNamed("Dialog"), 0);
    ASSERT_EQ(app.entries().size(), 2u);
    // A second failure must behave like the first: one new dialog, not two, and still no layout
    // screen. It shows that the failed attempt left the entry able to take taps.
    app.Tap(EntryFor(app, study)->gameObject());
    EXPECT_EQ(app.CountNamed("Dialog"), 1) << "the spoilt entry answers again";
    EXPECT_EQ(app.CountNamed("Layout"), 0);
    app.Tap(app.rt.Find("Dialog")->GetComponent<Dialog>()->okButton->gameObject());
    app.Tap(EntryFor(app, kitchen)->gameObject());
    Layout* screen = OpenLayoutScreen(app);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->layoutDraw2D->_name, kKitchen.name);
    ExpectSegmentsOf(kKitchen);
    EXPECT_EQ(app.mainBuilds, 0);
  }
}

// Loads of several lengths, from a single frame up to ten, are followed frame by frame, so a
// switch made too early or too late shows up as a wrong count.
TEST_F(StartScreenTest, MeasureActivatesMainOnlyOnceLoadingHasReachedNinetyPercent) {
  for (int loadFrames : {1, 2, 3, 4, 6, 9, 10}) {
    SCOPED_TRACE("load frames " + std::to_string(loadFrames));
    Reset();
    TempDir data("measure");
    const fs::path study = WriteLayout(data.path(), kStudy);
    App app(data.path(), loadFrames);
    app.Open();
    ASSERT_EQ(app.bannerCount(), 1);

    // Back from a reopened layout first: measuring forgets it.
    app.Tap(EntryFor(app, study)->gameObject());
    app.TapPath("Layout", "BackButton");
    // Closing the layout screen keeps the flag and the three segments. Without this check, the
    // zero and false expected after the measure tap could hold without measuring having cleared
    // anything.
    ASSERT_TRUE(Global::bLoadFromLocal);
    ASSERT_EQ(Global::linesManager.Count(), 3);

    app.TapPath("StartPanel", "MeasureButton");
    StartPanel* panel = app.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->maskPanel->activeSelf());
    EXPECT_EQ(Global::linesManager.Count(), 0);
    EXPECT_TRUE(StartPanel::openedLines.empty());
    EXPECT_FALSE(Global::bLoadFromLocal);
    // The panel goes away with the start scene, so the test keeps its own shared pointer; the
    // operation is still examined after the switch.
    const std::shared_ptr<engine::AsyncOperation> op = panel->async;
    ASSERT_NE(op, nullptr);

    int framesBelow = 0;   // frames that ended with progress under 0.9
    int framesAtNinety = 0;  // frames that ended at 0.9 without the switch
    // The bound of ten extra frames ends the loop if Main is never activated. The test then fails
    // on mainBuilds instead of hanging.
    for (int frame = 0; frame < loadFrames + 10 && app.mainBuilds == 0; ++frame) {
      // Each pass judges the state left by the frame before it and then runs one more, so the
      // first pass sees what the tap left behind.
      if (op->progress() < 0.9f) {
        ++framesBelow;
        EXPECT_FALSE(op->allowSceneActivation) << "allowed at progress " << op->progress();
      } else {
        ++framesAtNinety;
      }
      EXPECT_EQ(app.rt.scenes().activeScene(), "Start");
      ASSERT_NE(app.panel(), nullptr);
      EXPECT_TRUE(app.mask()->activeSelf());
      app.rt.RunFrames(1);
    }
    EXPECT_EQ(app.mainBuilds, 1);
    EXPECT_EQ(app.rt.scenes().activeScene(), "Main");
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(app.panel(), nullptr);
    // The load took its frames, and the switch came in the frame after
    // loading reached 0.9.
    EXPECT_EQ(framesBelow, loadFrames - 1);
    EXPECT_EQ(framesAtNinety, 1);

    EXPECT_EQ(LinesWith("[Dovrena] showBanner"), 1);
    EXPECT_EQ(LinesWith("[Dovrena] destroyBanner"), 2);  // opening the entry, then measuring
    EXPECT_EQ(app.bannerCount(), 0);
  }
}

TEST_F(StartScreenTest, TapsWhileMainLoadsMeetTheMask) {
  TempDir data("mask");
  const fs::path study = WriteLayout(data.path(), kStudy);
  // A load of eight frames is long enough for the further taps to fall while Main is still
  // loading.
  App app(data.path(), 8);
  app.Open();
  GameObject* entry = EntryFor(app, study)->gameObject();
  GameObject* measure = app.rt.Find("MeasureButton");
  ASSERT_NE(measure, nullptr);
  app.Tap(measure);
  ASSERT_TRUE(app.mask()->activeSelf());
  // Both objects were looked up before the mask came up and are tapped where they lie. If the mask
  // let the entry's tap through, a layout screen would open and bLoadFromLocal would turn true.
  app.Tap(measure);
  app.Tap(entry);
  EXPECT_EQ(app.CountNamed("Layout"), 0);
  EXPECT_EQ(LinesWith("is still loading"), 0);
  EXPECT_FALSE(Global::bLoadFromLocal);
  app.rt.RunFrames(12);
  EXPECT_EQ(app.mainBuilds, 1);
  EXPECT_EQ(app.rt.scenes().activeScene(), "Main");
}

TEST_F(StartScreenTest, TheBannerShowsAtTheTopOfTheListUntilTheUserMovesOn) {
  TempDir data("banner");
  const fs::path study = WriteLayout(data.path(), kStudy);
  WriteLayout(data.path(), kKitchen);
  App app(data.path());
  app.Open();

  // Shown once, after the listing, at the top of the screen.
  ASSERT_EQ(app.bannerCount(), 1);
  const ui::Rect r = ui::RectTransform::Of(app.banner())->screenRect();
  EXPECT_FLOAT_EQ(r.y + r.height, kScreenHeight);
  EXPECT_EQ(LinesWith("[Dovrena] showBanner"), 1);
  EXPECT_EQ(LinesWith("[Dovrena] destroyBanner"), 0);
  int lastListed = -1;
  // Finds the last listing line: the condition moves i to the next match, and ++i steps past it.
  // With matches at 2 and 5, i goes 0, 2, 3, 5, 6 and then -1, which ends the loop with lastListed
  // at 5.
  for (int i = 0; (i = LineIndex("DirectoryName:", i)) >= 0; ++i) lastListed = i;
  ASSERT_GE(lastListed, 0);
  EXPECT_GT(LineIndex("[Dovrena] showBanner"), lastListed);

  // Opening an entry removes it; closing the layout does not bring it back.
  app.Tap(EntryFor(app, study)->gameObject());
  EXPECT_EQ(app.bannerCount(), 0);
  app.TapPath("Layout", "BackButton");
  // A few idle frames give a banner that came back late the chance to appear before the check.
  app.rt.RunFrames(5);
  EXPECT_EQ(app.bannerCount(), 0);
  EXPECT_EQ(LinesWith("[Dovrena] showBanner"), 1);
  EXPECT_EQ(LinesWith("[Dovrena] destroyBanner"), 1);
}

TEST_F(StartScreenTest, ALongListScrollsAndOnlyItsVisibleEntriesTakeTaps) {
  TempDir data("long");
  std::vector<fs::path> files;
  for (int i = 0; i < 12; ++i) {
    // Copies of one plan, told apart by name and by a save time running from 03:00:05 to 03:11:05.
    SavedLayout l = kKitchen;
    l.name = "房间" + std::to_string(i);
    l.now.minute = i;
    files.push_back(WriteLayout(data.path(), l));
  }
  App app(data.path());
  app.Open();
  ASSERT_EQ(app.entries().size(), 12u);
  GameObject* list = app.rt.Find("LayoutList");
  ASSERT_NE(list, nullptr);
  const ui::Rect view = ui::RectTransform::Of(list)->screenRect();
  Item* last = app.entries().back();
  const auto rectOf = [](Item* item) { return ui::RectTransform::Of(item->gameObject())->screenRect(); };
  // The rest of the test needs a list longer than its view. Should twelve entries ever fit, it
  // stops here instead of passing without having scrolled anything.
  ASSERT_LT(rectOf(last).y + rectOf(last).height, view.y) << "the last entry starts out of view";

  // Where a hidden entry lies, below the list and beside the measure
  // button, a tap opens nothing.
  bool tapped = false;
  for (Item* item : app.entries()) {
    const ui::Rect r = rectOf(item);
    // The entry's top edge must lie more than 20 below the list and more than 10 above the
    // screen's bottom. The tap goes 10 under that edge, so with a list starting at 300 and an
    // entry's top at 200 it lands at 190, outside the list yet on the screen.
    if (r.y + r.height < view.y - 20 && r.y + r.height > 10) {
      app.Tap(engine::Vector2{r.x + 20, r.y + r.height - 10});
      EXPECT_EQ(app.CountNamed("Layout"), 0) << item->_header.name;
      tapped = true;
      break;
    }
  }
  EXPECT_TRUE(tapped) << "no entry lay below the list";

  // A finger drags the list up to its end; the last entry comes into view
  // and opens its own layout.
  const engine::Vector2 from = view.center();
  // The touch gets a frame of its own before it moves. Forty moves of 50 pixels, one per frame,
  // then carry the finger 2000 pixels upward from the middle of the list.
  app.rt.input().InjectTouchDown(0, from);
  app.rt.RunFrames(1);
  for (int step = 1; step <= 40; ++step) {
    app.rt.input().InjectTouchMove(0, {from.x, from.y + 50.0f * step});
    app.rt.RunFrames(1);
  }
  app.rt.input().InjectTouchUp(0);
  app.rt.RunFrames(2);
  EXPECT_EQ(app.CountNamed("Layout"), 0) << "a drag is not a tap";
  const ui::Rect shown = rectOf(last);
  // Both edges are checked, so the last entry must be entirely in view, neither short of the list
  // nor dragged past its end.
  ASSERT_GE(shown.y, view.y);
  ASSERT_LE(shown.y + shown.height, view.y + view.height);
  const std::string name = last->_header.name;
  // Taps the name text inside the entry rather than the entry itself, so the tap has to reach the
  // entry through its child.
  app.Tap(last->_name->gameObject());
  Layout* screen = OpenLayoutScreen(app);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->layoutDraw2D->_name, name);
}

TEST_F(StartScreenTest, TheBannerCoversNeitherTheTitleNorTheList) {
  TempDir data("cover");
  // One readable layout is needed: with an empty list the start screen goes straight to measuring
  // and shows no banner.
  WriteLayout(data.path(), kStudy);
  App app(data.path());
  app.Open();
  ASSERT_NE(app.banner(), nullptr);
  const ui::Rect banner = ui::RectTransform::Of(app.banner())->screenRect();
  for (const char* name : {"Title", "LayoutList", "MeasureButton"}) {
    SCOPED_TRACE(name);
    GameObject* g = app.rt.Find(name);
    ASSERT_NE(g, nullptr);
    const ui::Rect r = ui::RectTransform::Of(g)->screenRect();
    // Two rects are apart if one lies wholly below, above, left or right of the other. Shared
    // edges count as apart: with a banner from 2200 to 2340, an element whose top edge is at 2200
    // passes.
    const bool apart = r.y + r.height <= banner.y || banner.y + banner.height <= r.y ||
                       r.x + r.width <= banner.x || banner.x + banner.width <= r.x;
    EXPECT_TRUE(apart) << "element " << r.x << "," << r.y << " " << r.width << "x" << r.height << " banner "
                       << banner.x << "," << banner.y << " " << banner.width << "x" << banner.height;
  }
}
