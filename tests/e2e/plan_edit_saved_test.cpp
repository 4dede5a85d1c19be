// Plan edits on every kind of layout, the way a user makes them: a saved
// layout opened from the start screen, the edit made with taps, drags,
// typing and the editor's buttons, the edit saved. What counts is read back
// from the new layout file; the start screen then lists it beside the
// layout it came from.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LayoutReport.h"
#include "device/LocalClock.h"
#include "model/PlanLines.h"
#include "model/PlanSegment.h"
#include "quantities/ReportMarkdown.h"
#include "scenario/ScenarioDriver.h"
#include "start/StartScreenFixture.h"
#include "storage/FileManager.h"

namespace starttest {
namespace {

// A plan position in metres; Walls turns it into a world point with y = 0, so z is the plan's
// second axis.
struct Corner {
  float x, z;
};

// Walls through the corners, closed back to the first one when `closed`.
std::vector<Segment> Walls(std::vector<std::pair<const char*, Corner>> starts, bool closed, Corner end = {},
                         int group = 0) {
  // Each entry names the tool of the segment that starts at its corner, so the list order is the
  // segment order ExpectSegments checks later.
  std::vector<Segment> run;
  for (size_t i = 0; i < starts.size(); ++i) {
    // A segment ends where the next one starts; the last one ends at the first corner when closed,
    // else at `end`. OpenRun() has starts (0,0), (3,0), (3,2) and end (5,2), so its third wall
    // runs from (3,2) to (5,2).
    const Corner to = i + 1 < starts.size() ? starts[i + 1].second : closed ? starts[0].second : end;
    run.push_back({starts[i].first, group, {starts[i].second.x, 0, starts[i].second.z}, {to.x, 0, to.z}});
  }
  return run;
}
// Joins runs in order and leaves their group numbers alone, so the caller gives each run its own
// group.
std::vector<Segment> operator+(std::vector<Segment> a, const std::vector<Segment>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Segments in order: south, east, north, west. The east wall runs from (w, 0) to (w, d), so with
// the defaults a tap at (4, 1.5) hits its middle.
std::vector<Segment> Rectangle(float w = 4, float d = 3) {
  return Walls({{"墙", {0, 0}}, {"墙", {w, 0}}, {"墙", {w, d}}, {"墙", {0, d}}}, true);
}
// `notch` is the z of the inner wall from x = 4 to x = 2, and also the east wall's length. The
// area is 4 x notch + 2 x (4 - notch): with 1.5 that is 6 + 5 = 11 m².
std::vector<Segment> LShape(float notch = 2) {
  return Walls({{"墙", {0, 0}}, {"墙", {4, 0}}, {"墙", {4, notch}}, {"墙", {2, notch}}, {"墙", {2, 4}}, {"墙", {0, 4}}},
             true);
}
// The demo's room: 4.00 x 3.20, a door in the south wall, a window in the north wall.
std::vector<Segment> DemoRoom(float east = 2, float north = 1.6f, float door = 0.6f) {
  // `door` is the x where the door starts; its width stays 0.90. The first wall starts at x = -2,
  // so typing 2.65 over its 2.60 puts the door at 0.65 and, with the last piece still 0.50 long,
  // the east wall at 2.05.
  return Walls({{"墙", {-2, -1.6f}}, {"单开门", {door, -1.6f}}, {"墙", {door + 0.9f, -1.6f}}, {"墙", {east, -1.6f}},
              {"墙", {east, north}}, {"窗", {0.75f, north}}, {"墙", {-0.75f, north}}, {"墙", {-2, north}}},
             true);
}
// Two rooms side by side, both holding the wall x = shared.
std::vector<Segment> TwoRooms(float shared = 3) {
  // The shared wall is stored twice, northwards in group 0 and southwards in group 1, so an edit
  // has to move both copies. The total stays 6 x 3 = 18 m² wherever it stands.
  return Walls({{"墙", {0, 0}}, {"墙", {shared, 0}}, {"墙", {shared, 3}}, {"墙", {0, 3}}}, true, {}, 0) +
         Walls({{"墙", {shared, 0}}, {"墙", {6, 0}}, {"墙", {6, 3}}, {"墙", {shared, 3}}}, true, {}, 1);
}
// Three walls, not closed.
std::vector<Segment> OpenRun(float first = 3) {
  // The far end shifts with `first`, so OpenRun(2) would end at x = 4. An edit that shortens the
  // first wall leaves the end at 5, which is why that case spells out its walls.
  return Walls({{"墙", {0, 0}}, {"墙", {first, 0}}, {"墙", {first, 2}}}, false, {first + 2, 2});
}

// One edit: the layout written to disk, the steps played on it and the segments the saved file
// must hold, in file order.
struct EditCase {
  const char* what;
  std::vector<Segment> layout;
  const char* steps;  // scenario steps, after the edit button
  std::vector<Segment> expected;
  // Zero skips the report check, as for the open runs.
  double area = 0;  // m², when the report is checked
};

// The Data element of a layout file, up to its end tag.
std::string DataOf(const std::string& file) {
  // Gives an empty string when either tag is absent, so a caller comparing two results must also
  // check that one is not empty.
  const size_t a = file.find("<Data"), b = file.find("</Data>");
  return a == std::string::npos || b == std::string::npos ? "" : file.substr(a, b - a);
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pins zone and clock, because the saved layout's file name is made from the time of saving.
class PlanEditSaved : public StartScreenTest {
 protected:
  void SetUp() override {
    StartScreenTest::SetUp();
    ASSERT_TRUE(device::LocalClock::SetFixedZone("Asia/Shanghai"));
    // The edit is saved on 2019-05-14 at 10:00:00, Shanghai time.
    using namespace std::chrono;
    // 02:00 UTC is 10:00 in Shanghai, hence the file name 20190514100000.yxml.
    device::LocalClock::SetFixedNow(sys_days{year{2019} / 5 / 14} + hours{2});
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
  }
  void TearDown() override {
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
    device::LocalClock::SetFixedNow(std::nullopt);
    // The clock overrides are global and would reach later tests if they were left set.
    device::LocalClock::SetFixedZone(std::nullopt);
    PlanLines::Forget();
    StartScreenTest::TearDown();
  }

  // `steps` is a whole JSON array, brackets included. Each call makes a new driver, but the
  // selection and edits live in the app, so a sequence may be split over calls. A failed ASSERT
  // here returns from Play only; the calling test runs on.
  static void Play(App& app, const std::string& steps) {
    scenario::ScenarioDriver driver(app.rt, nullptr, nullptr);
    auto parsed = scenario::Scenario::Parse("{\"steps\": " + steps + "}", "edit.json");
    ASSERT_TRUE(parsed) << parsed.error;
    const scenario::RunResult r = driver.Run(*parsed.scenario);
    ASSERT_TRUE(r.ok) << r.error;
  }
};

void ExpectSegments(const std::vector<Segment>& want, const std::vector<std::unique_ptr<Line>>& got) {
  // Must stop on a size mismatch, since the loop indexes `got` by the size of `want`.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("segment " + std::to_string(i));
    EXPECT_EQ(got[i]->toolName, want[i].tool);
    EXPECT_EQ(got[i]->groupID, want[i].group);
    // The tolerance is one millimetre, in metres.
    EXPECT_NEAR(got[i]->GetStart().x, want[i].start.x, 1e-3);
    EXPECT_NEAR(got[i]->GetStart().z, want[i].start.z, 1e-3);
    EXPECT_NEAR(got[i]->GetEnd().x, want[i].end.x, 1e-3);
    EXPECT_NEAR(got[i]->GetEnd().z, want[i].end.z, 1e-3);
  }
}

}  // namespace

TEST_F(PlanEditSaved, EditsOnEveryKindOfLayoutAreSavedAsNewLayoutsToTheMillimetre) {
  // Lengths are typed in several forms on purpose: "3,30" means 3.30 m and "250cm" means 2.5 m.
  // The expected east wall of the second case ends at -1.6 + 3.30 = 1.7, giving 4.00 x 3.30 =
  // 13.20 m².
  const EditCase cases[] = {
      {"demo room, 2.65 typed on the wall west of the door", DemoRoom(),
       R"([{"tapPlan": [-0.7, -1.6]}, {"type": {"into": "LengthField", "text": "2.65"}}, {"press": "LengthOkButton"}])",
       DemoRoom(2.05f, 1.6f, 0.65f), 4.05 * 3.20},
      {"demo room, 3.30 typed on the east wall", DemoRoom(),
       R"([{"tapPlan": [2, 0]}, {"type": {"into": "LengthField", "text": "3,30"}}, {"press": "LengthOkButton"}])",
       DemoRoom(2, 1.7f), 13.20},
      {"rectangle, the east wall typed shorter", Rectangle(),
       R"([{"tapPlan": [4, 1.5]}, {"type": {"into": "LengthField", "text": "250cm"}}, {"press": "LengthOkButton"}])",
       Rectangle(4, 2.5f), 10.0},
      {"L, the east wall typed shorter: the notch follows", LShape(),
       R"([{"tapPlan": [4, 1]}, {"type": {"into": "LengthField", "text": "1.5"}}, {"press": "LengthOkButton"}])",
       LShape(1.5f), 4 * 1.5 + 2 * 2.5},
      {"two rooms, the west room's south wall typed longer: the shared wall moves for both", TwoRooms(),
       R"([{"tapPlan": [1.5, 0]}, {"type": {"into": "LengthField", "text": "3.5"}}, {"press": "LengthOkButton"}])",
       TwoRooms(3.5f), 18.0},
      {"open run, the first wall typed shorter", OpenRun(),
       R"([{"tapPlan": [1.5, 0]}, {"type": {"into": "LengthField", "text": "2"}}, {"press": "LengthOkButton"}])",
       // the wall after the moved one keeps its far end and starts where the moved one now stands
       Walls({{"墙", {0, 0}}, {"墙", {2, 0}}, {"墙", {2, 2}}}, false, {5, 2})},
      {"rectangle, a corner dragged: its two walls follow", Rectangle(),
       R"([{"dragPlan": {"from": [4, 3], "to": [4.5, 3.6], "seconds": 0.3}}])",
       Walls({{"墙", {0, 0}}, {"墙", {4, 0}}, {"墙", {4.5f, 3.6f}}, {"墙", {0, 3}}}, true)},
      {"two rooms, the shared corner dragged", TwoRooms(),
       R"([{"dragPlan": {"from": [3, 0], "to": [3.4, 0], "seconds": 0.3}}])",
       Walls({{"墙", {0, 0}}, {"墙", {3.4f, 0}}, {"墙", {3, 3}}, {"墙", {0, 3}}}, true, {}, 0) +
           Walls({{"墙", {3.4f, 0}}, {"墙", {6, 0}}, {"墙", {6, 3}}, {"墙", {3, 3}}}, true, {}, 1)},
      {"open run, the middle wall removed: the run is cut there", OpenRun(),
       R"([{"tapPlan": [3, 1]}, {"press": "DeleteSegmentButton"}])",
       Walls({{"墙", {0, 0}}}, false, {3, 0}) + Walls({{"墙", {3, 2}}}, false, {5, 2}, 1)},
      {"rectangle, a wall removed: the run opens there", Rectangle(),
       R"([{"tapPlan": [4, 1.5]}, {"press": "DeleteSegmentButton"}])",
       Walls({{"墙", {4, 3}}, {"墙", {0, 3}}, {"墙", {0, 0}}}, false, {4, 0})},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    // A folder per case, so the start screen lists exactly one layout before the edit and two
    // after it.
    TempDir data("edit");
    const fs::path opened = WriteLayout(data.path(), {"客厅", "湖北省武汉市洪山区", {2019, 5, 14, 9, 30, 12}, 0.0f,
                                                      114.40957f, 30.460993f, c.layout});
    // Read before the app opens the file, to show later that saving left it untouched.
    const std::string original = ReadAll(opened);
    {
      // The app lives only in this block; the checks after it read the saved file.
      App app(data.path());
      app.Open();
      ASSERT_EQ(app.entries().size(), 1u);
      app.Tap(app.entries()[0]->gameObject());
      app.rt.RunFrames(2);  // the plan is drawn
      Play(app, R"([{"press": "EditButton"}])");
      Play(app, c.steps);
      Play(app, R"([{"press": "SaveButton"}, {"expectText": "文件成功保存至系统相簿！", "within": 1},
                    {"press": "Dialog/Panel/OkButton"}, {"press": "Layout/BackButton"}])");
      // Listed beside the layout it came from, which is left as it was.
      std::set<std::string> listed;
      for (Item* item : app.entries()) listed.insert(fs::path(item->_header.filePathName).filename().string());
      // The first name comes from the opened layout's 09:30:12, the second from the fixed clock.
      EXPECT_EQ(listed, (std::set<std::string>{"20190514093012.yxml", "20190514100000.yxml"}));
      EXPECT_EQ(ReadAll(opened), original);
      int images = 0;
      for (const auto& e : fs::directory_iterator(app.album.path())) images += e.path().extension() == ".png";
      EXPECT_EQ(images, 1) << "the edited plan's image in the album";
    }
    const fs::path saved = data.path() / "20190514100000.yxml";
    const auto lines = FileManager::ParserXML2(saved.string());
    ASSERT_TRUE(lines);
    // Groups are compared too: cutting the open run must put its second piece in group 1.
    ExpectSegments(c.expected, *lines);
    if (c.area > 0) {
      std::ostringstream err;
      const auto report = cli::BuildLayoutReport("report", saved.string(), quantities::ReportOptions{}, err);
      ASSERT_TRUE(report) << err.str();
      EXPECT_NEAR(report->TotalArea(), c.area, 5e-5);
    }
    // The lines manager is global and outlives the app, so it is emptied before the next case.
    Global::linesManager.Clear();
  }
}

TEST_F(PlanEditSaved, EveryEditUndoneGivesTheOpenedSegmentsBackByteForByte) {
  TempDir data("undo");
  const SavedLayout room{"客厅", "湖北省武汉市洪山区", {2019, 5, 14, 9, 30, 12}, 0.0f, 114.40957f, 30.460993f, DemoRoom()};
  const fs::path opened = WriteLayout(data.path(), room);
  App app(data.path());
  app.Open();
  app.Tap(app.entries()[0]->gameObject());
  app.rt.RunFrames(2);
  // Five edits: a typed length, a dragged corner, a removed window, a changed tool and an added
  // opening. The first moves the east wall to x = 2.05, so the later tap at x = 2 lands 5 cm
  // beside it.
  Play(app, R"([{"press": "EditButton"},
      {"tapPlan": [-0.7, -1.6]}, {"type": {"into": "LengthField", "text": "2.65"}}, {"press": "LengthOkButton"},
      {"dragPlan": {"from": [-2, 1.6], "to": [-2.3, 1.9], "seconds": 0.3}},
      {"tapPlan": [0, 1.6]}, {"press": "DeleteSegmentButton"},
      {"tapPlan": [2, 0]}, {"press": "ChangeToolButton"},
      {"press": "AddOpeningButton"}, {"type": {"into": "OpeningWidthField", "text": "0.8"}},
      {"type": {"into": "OpeningOffsetField", "text": "1"}}, {"press": "OpeningOkButton"}])");
  // Removing the window joins the walls beside it (8 to 6), and the opening splits its wall in
  // three (6 to 8). The count equals the opened one, so it cannot stand in for the comparison
  // below.
  ASSERT_EQ(Global::linesManager.Count(), 8) << "the window gone, a door added";
  GameObject* save = app.rt.Find("SaveButton");
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->activeInHierarchy()) << "an edited layout can be saved";

  // One press for each of the five edits.
  Play(app, R"([{"press": "EditUndoButton"}, {"press": "EditUndoButton"}, {"press": "EditUndoButton"},
                {"press": "EditUndoButton"}, {"press": "EditUndoButton"}])");
  EXPECT_FALSE(save->activeInHierarchy()) << "back as opened: nothing new to save";
  // The segments as they are now, written by the layout writer, are the opened file's.
  TempDir again("undo-written");
  // Saving with the opened layout's own time gives the same file name, which the read below relies
  // on; the separate folder keeps the two files apart.
  ASSERT_EQ(LayoutWriter::SaveDataToLocal(again.path(), room.name, room.address, room.now, room.angle, room.longitude,
                                          room.latitude, Global::linesManager),
            LayoutWriter::Result::kWritten);
  const std::string written = DataOf(ReadAll(again.path() / opened.filename()));
  // Without this, two files lacking a Data element would compare equal.
  EXPECT_FALSE(written.empty());
  EXPECT_EQ(written, DataOf(ReadAll(opened)));
}

}  // namespace starttest

