// The back key with a measured room that no layout file holds yet: it asks
// first, in the app's own dialog; with nothing unsaved it ends the app as
// before. And the draft's offer at the next start of scene Main. Played by
// scenario on the simulated phone, with a data folder of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/MainOnPhone.h"
#include "measure/GosManager.h"
#include "model/Global.h"
#include "storage/MeasuringDraft.h"

namespace fs = std::filesystem;
using Halvorn::Global;

namespace {

const char* kScan = R"({ "look": { "from": [0, 1.4, -0.6], "at": [0, 0, 0.4], "seconds": 0.3 } },
                       { "expectText": "工具", "within": 8 }, { "wait": 0.6 })";
const char* kTwoCorners =
    R"({ "look": { "from": [-1.422, 1.4, -1.138], "at": [-2, 0, -1.6], "seconds": 0.3 } }, { "tap": [540, 1600] },
       { "look": { "from": [1.422, 1.4, -1.138], "at": [2, 0, -1.6], "seconds": 0.3 } }, { "tap": [540, 1600] })";

// A data folder of the test's own for scene Main in the default room.
fs::path Folder(const char* name) {
  const fs::path folder = fs::path(testing::TempDir()) / "leaving-unsaved" / name;
  fs::remove_all(folder);
  return folder;
}

TEST(LeavingUnsaved, TheBackKeyAsksFirstAndCancelStays) {
  MainOnPhone m("room.json", Folder("asks"));
  std::string steps = std::string(kScan) + "," + kTwoCorners + R"(,
      { "back": 0.3 }, { "expectText": "有未保存的测量，确定退出？", "within": 0.1 }, { "wait": 1.0 })";
  scenario::RunResult r = m.Play(steps);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_FALSE(m.rt.quitRequested()) << "held for 0.3 s, the key asked once and ended nothing";
  EXPECT_EQ(Global::linesManager.Count(), 1);

  r = m.Play(R"({ "press": "Dialog/Panel/CancelButton" }, { "wait": 1.0 })");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_FALSE(m.rt.quitRequested());
  EXPECT_EQ(Global::linesManager.Count(), 1) << "取消 keeps the measuring";

  r = m.Play(R"({ "back": 0.1 }, { "expectText": "有未保存的测量，确定退出？", "within": 0.1 },
                { "press": "Dialog/Panel/OkButton" }, { "wait": 0.1 })");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(m.rt.quitRequested()) << "确定 ends the app";
}

// The layout screen before 保存 holds the same unsaved room: the back key
// asks there too; once saved, it ends the app at once.
TEST(LeavingUnsaved, OnTheLayoutScreenTheBackKeyAsksUntilTheRoomIsSaved) {
  const fs::path data = Folder("layout");
  MainOnPhone m("room.json", data);
  scenario::RunResult r = m.Play(std::string(kScan) + "," + kTwoCorners + R"(,
      { "press": "OkButton" }, { "wait": 0.7 }, { "press": "LayoutButton" }, { "expectText": "户型信息", "within": 1 },
      { "type": { "into": "Inputs/Panel/Name", "text": "客厅" } }, { "waitGone": "正在获取位置信息…", "within": 12 },
      { "press": "Inputs/Panel/OkButton" }, { "wait": 0.5 }, { "expectText": "保存", "within": 0.1 },
      { "back": 0.1 }, { "expectText": "有未保存的测量，确定退出？", "within": 0.1 },
      { "press": "Dialog/Panel/CancelButton" }, { "wait": 0.3 })");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_FALSE(m.rt.quitRequested()) << "取消 stays on the layout screen";

  r = m.Play(R"({ "press": "SaveButton" }, { "expectText": "文件成功保存至系统相簿！", "within": 1 },
                { "press": "Dialog/Panel/OkButton" }, { "wait": 0.3 }, { "back": 0.1 }, { "wait": 1.0 })");
  EXPECT_TRUE(r.ok || r.appEnded) << r.error;
  EXPECT_TRUE(m.rt.quitRequested()) << "saved: the back key ends the app";
  EXPECT_EQ(m.driver->VisibleTexts().count("有未保存的测量，确定退出？"), 0u) << "and asks nothing";
  EXPECT_FALSE(fs::exists(MeasuringDraft::PathIn(data))) << "the saved room's draft is gone";
}

TEST(LeavingUnsaved, WithNothingUnsavedTheBackKeyEndsTheAppAsBefore) {
  for (const bool measuredAndDeleted : {false, true}) {
    MainOnPhone m("room.json", Folder(measuredAndDeleted ? "deleted" : "nothing"));
    std::string steps = kScan;
    if (measuredAndDeleted)
      steps += std::string(",") + kTwoCorners +
               R"(, { "press": "DeleteButton" }, { "press": "Dialog/Panel/OkButton" }, { "wait": 0.2 })";
    scenario::RunResult r = m.Play(steps + R"(, { "back": 0.1 }, { "wait": 1.0 })");
    EXPECT_TRUE(r.ok || r.appEnded) << r.error;
    EXPECT_TRUE(m.rt.quitRequested()) << (measuredAndDeleted ? "deleted on purpose" : "nothing measured");
  }
}

TEST(LeavingUnsaved, ADraftIsOfferedAtTheNextStartAndRemovedWhenDeclined) {
  const fs::path data = Folder("offer");
  MeasuringState measured;
  float measuredNorth = 0.0f;
  {
    MainOnPhone m("room.json", data);
    ASSERT_TRUE(m.Play(std::string(kScan) + "," + kTwoCorners + R"(, { "press": "ToolsButton" }, { "wait": 0.6 },
        { "press": "单开门" }, { "wait": 0.2 }, { "look": { "from": [1.4, 1.4, 0], "at": [2, 0, 0], "seconds": 0.3 } },
        { "tap": [540, 1600] })").ok);
    measured = m.scene.gosManager->Capture();
    measuredNorth = Global::northAngle;
    ASSERT_EQ(measured.segments.size(), 2u);
    ASSERT_TRUE(measured.open.has_value());
  }
  ASSERT_TRUE(fs::exists(MeasuringDraft::PathIn(data)));
  {
    // A new start: 确定 brings back the segments, the groups, the open run,
    // the tool and the north angle. The new session's compass reads
    // otherwise; the segments keep the angle of the session that measured them.
    MainOnPhone m("room.json", data);
    m.phone.simulatedCompass().SetHeadings(70.0f, 70.0f);  // the room's world file says 30
    Global::northAngle = 0.0f;
    ASSERT_TRUE(m.Play(R"({ "expectText": "继续上次未保存的测量？", "within": 0.5 },
        { "press": "Dialog/Panel/OkButton" }, { "wait": 0.5 })").ok);
    EXPECT_EQ(m.scene.gosManager->Capture(), measured);
    EXPECT_FLOAT_EQ(Global::northAngle, measuredNorth) << "the north angle is restored and kept";
    ASSERT_TRUE(Global::tool.has_value());
    EXPECT_EQ(Global::tool->name, "单开门");
    EXPECT_TRUE(Global::bUnsavedSegments) << "the back key asks about them again";
  }
  {
    // Once more, declined: the draft goes, nothing is rebuilt, and the
    // temporary file of a draft whose writer was killed goes too.
    std::ofstream(data / ".halvorn-999999999-0.tmp") << R"({ "segments": [)";
    MainOnPhone m("room.json", data);
    ASSERT_TRUE(m.Play(R"({ "expectText": "继续上次未保存的测量？", "within": 0.5 },
        { "press": "Dialog/Panel/CancelButton" }, { "wait": 0.1 })").ok);
    EXPECT_EQ(Global::linesManager.Count(), 0);
    EXPECT_FALSE(fs::exists(MeasuringDraft::PathIn(data)));
    EXPECT_FALSE(fs::exists(data) && !fs::is_empty(data)) << "no stray file";
  }
}

}  // namespace
