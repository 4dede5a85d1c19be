// The plan editor on the layout screen, driven as a person drives it:
// scenario steps that tap and drag on the plan, type into the length field
// and press the editor's buttons. What counts is read back from the saved
// layout file, its report and its DXF drawing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Demo.h"
#include "PlanCommand.h"
#include "LayoutReport.h"
#include "quantities/ReportMarkdown.h"
#include "bridge/Registry.h"
#include "device/SimulatedPhone.h"
#include "layout/LayoutDraw2D.h"
#include "layout/LayoutScreenFixture.h"
#include "layout/PlanEditView.h"
#include "layout2d/Layout2dPlugin.h"
#include "model/PlanLines.h"
#include "scenario/ScenarioDriver.h"
#include "storage/FileManager.h"
#include "ui/Text.h"

namespace fs = std::filesystem;
using engine::Vector3;
using Halvorn::Global;

namespace {

constexpr const char* kRenderer = "com.nimbrel.layout2d.LayoutDraw2D";

std::chrono::system_clock::time_point Shanghai(int h, int mi, int s) {
  using namespace std::chrono;
  return sys_days{year{2019} / 5 / 14} + hours{h - 8} + minutes{mi} + seconds{s};
}

// The demo's room reopened from its file on the layout screen, with the real
// plan renderer, a data folder and a scenario player.
class PlanEdit : public layouttest::LayoutScreen {
 protected:
  fs::path scratch;
  std::optional<device::SimulatedPhone> phone;
  std::unique_ptr<scenario::ScenarioDriver> driver;
  LayoutDraw2D* view = nullptr;
  PlanEditView* editor = nullptr;

  void SetUp() override {
    layouttest::LayoutScreen::SetUp();
    scratch = fs::path(testing::TempDir()) /
              ("plan-edit-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
    fs::remove_all(scratch);
    phone.emplace(rt);
    phone->SetPersistentDataPath(scratch / "data");
    bridge::Registry::Default().Unregister(kRenderer);
    layout2d::RegisterLayout2dPlugin(bridge::Registry::Default(), scratch / "album");
    LayoutDraw2D::obj = bridge::JavaObject();
    device::LocalClock::SetFixedNow(Shanghai(10, 0, 0));
    driver = std::make_unique<scenario::ScenarioDriver>(rt, nullptr, nullptr);

    // 4.00 x 3.20: the south wall 2.60, a 0.90 door, 0.50; the north wall 1.25, a 1.50 window, 1.25.
    const float s = -1.6f, n = 1.6f;
    AddRun("墙", {{-2, 0, s}, {0.6f, 0, s}});
    AddRun("单开门", {{0.6f, 0, s}, {1.5f, 0, s}});
    AddRun("墙", {{1.5f, 0, s}, {2, 0, s}, {2, 0, n}, {0.75f, 0, n}});
    AddRun("窗", {{0.75f, 0, n}, {-0.75f, 0, n}});
    AddRun("墙", {{-0.75f, 0, n}, {-2, 0, n}, {-2, 0, s}});
    Global::bLoadFromLocal = true;
    root = Open(scenes::LayoutTemplate());
    ASSERT_NE(root, nullptr);
    screen = root->GetComponent<Layout>();
    view = screen->layoutDraw2D;
    builder = screen->layoutDraw3D;
    editor = view->gameObject()->GetComponent<PlanEditView>();
    ASSERT_NE(editor, nullptr);
    view->Set("客厅", "湖北省武汉市洪山区", 114.40957f, 30.460993f, "2019-05-14 09:30:12");
    rt.RunFrames(2);
  }
  void TearDown() override {
    driver.reset();
    LayoutDraw2D::obj = bridge::JavaObject();
    bridge::Registry::Default().Unregister(kRenderer);
    Global::bLoadFromLocal = false;
    Global::linesManager.Clear();
    PlanLines::Forget();
    phone.reset();
    fs::remove_all(scratch);
    layouttest::LayoutScreen::TearDown();
  }

  void Play(const std::string& steps) {
    auto parsed = scenario::Scenario::Parse("{\"steps\": " + steps + "}", "edit.json");
    ASSERT_TRUE(parsed) << parsed.error;
    const scenario::RunResult r = driver->Run(*parsed.scenario);
    ASSERT_TRUE(r.ok) << r.error;
  }
  std::vector<fs::path> Saved() const {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(scratch / "data", ec))
      if (e.path().extension() == ".yxml") files.push_back(e.path());
    return files;
  }
  std::string Message() const { return editor->message ? editor->message->text : ""; }
};

void ExpectAt(const Line& l, Vector3 s, Vector3 e) {
  EXPECT_NEAR(l.GetStart().x, s.x, 1e-3);
  EXPECT_NEAR(l.GetStart().z, s.z, 1e-3);
  EXPECT_NEAR(l.GetEnd().x, e.x, 1e-3);
  EXPECT_NEAR(l.GetEnd().z, e.z, 1e-3);
}

}  // namespace

TEST_F(PlanEdit, ATypedLengthIsSavedAsANewLayoutAndItsReportAndDrawingShowIt) {
  EXPECT_FALSE(root->transform()->Find("Layout2D/SaveButton")->gameObject()->activeSelf());  // reopened
  // The 3D model, built before the edit, is built again from the edited segments.
  Play(R"([{"press": "Layout3DButton"}, {"press": "Layout2DButton"}])");
  ASSERT_TRUE(builder->bDraw);
  EXPECT_NEAR(builder->offset.x, 0.0f, 1e-6f);
  Play(R"([{"press": "EditButton"}, {"tapPlan": [-0.7, -1.62]},
           {"type": {"into": "LengthField", "text": "2,65"}}, {"press": "LengthOkButton"},
           {"wait": 1}, {"press": "SaveButton"}])");
  Play(R"([{"expectText": "文件成功保存至系统相簿！"}, {"press": "Dialog/Panel/OkButton"},
           {"press": "Layout3DButton"}, {"press": "Layout2DButton"}])");
  EXPECT_TRUE(builder->bDraw);
  EXPECT_NEAR(builder->offset.x, -0.025f, 1e-5f);  // centred on the room 4.05 wide
  ASSERT_EQ(Saved().size(), 1u) << Message();
  EXPECT_EQ(Saved()[0].filename(), "20190514100000.yxml");  // named by the save, not the opened layout
  auto lines = FileManager::ParserXML2(Saved()[0].string());
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 8u);
  const float s = -1.6f, n = 1.6f;
  const Vector3 expected[][2] = {{{-2, 0, s}, {0.65f, 0, s}},     {{0.65f, 0, s}, {1.55f, 0, s}},
                                 {{1.55f, 0, s}, {2.05f, 0, s}},  {{2.05f, 0, s}, {2.05f, 0, n}},
                                 {{2.05f, 0, n}, {0.75f, 0, n}},  {{0.75f, 0, n}, {-0.75f, 0, n}},
                                 {{-0.75f, 0, n}, {-2, 0, n}},    {{-2, 0, n}, {-2, 0, s}}};
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    ExpectAt(*(*lines)[i], expected[i][0], expected[i][1]);
  }
  EXPECT_NEAR((*lines)[0]->Length(), 2.65f, 1e-6f);

  // The report: 4.05 x 3.20 = 12.96 m², perimeter 14.50 m; the DXF labels the typed length.
  std::ostringstream err;
  const auto report = cli::BuildLayoutReport("report", Saved()[0].string(), quantities::ReportOptions{}, err);
  ASSERT_TRUE(report) << err.str();
  EXPECT_NEAR(report->TotalArea(), 4.05 * 3.20, 5e-5);
  const fs::path dxf = scratch / "plan.dxf";
  std::ostringstream out;
  ASSERT_EQ(cli::RunPlan({Saved()[0].string(), dxf.string()}, out, err), 0) << err.str();
  std::ifstream in(dxf);
  const std::string drawing((std::istreambuf_iterator<char>(in)), {});
  // Texts of the drawing (group code 1): the typed wall's dimension and the room's area.
  EXPECT_NE(drawing.find("\n  1\n2.65\n"), std::string::npos);
  EXPECT_NE(drawing.find("\n  1\n12.96 m"), std::string::npos);
  const std::string markdown = quantities::ReportMarkdown::Write(*report);
  EXPECT_NE(markdown.find("12.96"), std::string::npos) << markdown;
  EXPECT_NE(markdown.find("| 14.50 |"), std::string::npos) << markdown;  // perimeter 2 x (4.05 + 3.20)
}

TEST_F(PlanEdit, ADraggedCornerTakesItsWallsAlongAndUndoGivesTheOpenedSegmentsBack) {
  const std::vector<PlanSegment> opened = PlanLines::Read(Global::linesManager);
  Play(R"([{"press": "EditButton"}, {"dragPlan": {"from": [2, -1.6], "to": [2.3, -1.58], "seconds": 0.3}}])");
  LinesManager& lm = Global::linesManager;
  ASSERT_EQ(lm.Count(), 8);
  // Snapped onto the south wall's line; the door keeps its place, the east wall turns.
  ExpectAt(*lm.Get(2), {1.5f, 0, -1.6f}, {2.3f, 0, -1.6f});
  ExpectAt(*lm.Get(3), {2.3f, 0, -1.6f}, {2, 0, 1.6f});
  ExpectAt(*lm.Get(1), {0.6f, 0, -1.6f}, {1.5f, 0, -1.6f});

  // Typing 3.30 on the east wall of the opened room: 4.00 x 3.30.
  Play(R"([{"press": "EditUndoButton"}, {"tapPlan": [2.01, 0]},
           {"type": {"into": "LengthField", "text": "330cm"}}, {"press": "LengthOkButton"}])");
  ExpectAt(*lm.Get(3), {2, 0, -1.6f}, {2, 0, 1.7f});
  ExpectAt(*lm.Get(5), {0.75f, 0, 1.7f}, {-0.75f, 0, 1.7f});

  // Refusals say why and change nothing.
  const std::vector<PlanSegment> before = PlanLines::Read(lm);
  Play(R"([{"type": {"into": "LengthField", "text": "0"}}, {"press": "LengthOkButton"}])");
  EXPECT_EQ(Message(), "长度必须大于 0。");
  EXPECT_EQ(PlanLines::Read(lm), before);

  // Remove the window: the north wall is whole again; undo all: the opened segments, bit for bit.
  Play(R"([{"tapPlan": [0, 1.7]}, {"press": "DeleteSegmentButton"}])");
  EXPECT_EQ(lm.Count(), 6);
  Play(R"([{"press": "EditUndoButton"}, {"press": "EditUndoButton"}, {"press": "EditUndoButton"}])");
  EXPECT_EQ(PlanLines::Read(lm), opened);
  EXPECT_FALSE(root->transform()->Find("Layout2D/SaveButton")->gameObject()->activeSelf());
}

TEST_F(PlanEdit, ToolsChangeWithinTheirFamilyAndAnOpeningIsAddedByWidthAndDistance) {
  LinesManager& lm = Global::linesManager;
  Play(R"([{"press": "EditButton"}, {"tapPlan": [-0.7, -1.6]}, {"press": "ChangeToolButton"}])");
  EXPECT_EQ(lm.Get(0)->toolName, "玻璃隔断墙");  // the catalog's next wall tool
  Play(R"([{"press": "ChangeToolButton"}, {"press": "ChangeToolButton"}])");
  EXPECT_EQ(lm.Get(0)->toolName, "墙");  // railing, then round to the wall again

  // A single door 1.00 m from the east wall's start corner, 0.90 m wide.
  Play(R"([{"tapPlan": [2.01, 0]}, {"press": "AddOpeningButton"},
           {"type": {"into": "OpeningWidthField", "text": "90cm"}},
           {"type": {"into": "OpeningOffsetField", "text": "1"}},
           {"press": "OpeningKindButton"}, {"press": "OpeningOkButton"}])");
  ASSERT_EQ(lm.Count(), 10) << Message();
  const char* tools[] = {"墙", "单开门", "墙", "墙", "单开门", "墙", "墙", "窗", "墙", "墙"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(lm.Get(i)->toolName, tools[i]) << i;
  ExpectAt(*lm.Get(4), {2, 0, -0.6f}, {2, 0, 0.3f});

  // An opening that does not fit is refused with the reason.
  Play(R"([{"tapPlan": [2.01, 1.2]}, {"press": "AddOpeningButton"},
           {"type": {"into": "OpeningWidthField", "text": "2"}},
           {"type": {"into": "OpeningOffsetField", "text": "0"}}, {"press": "OpeningOkButton"}])");
  EXPECT_EQ(lm.Count(), 10);
  EXPECT_EQ(Message(), PlanEditor::kOpeningMisplacedText);
}

TEST_F(PlanEdit, TheLengthsAtADraggedCornerShowWhileTheFingerMoves) {
  Play(R"([{"press": "EditButton"}])");
  // Where the plan is on the screen when the finger goes down: it stays
  // there, drawn as it was, until the finger lets go.
  std::map<float, engine::Vector2> placed;
  for (float x : {2.0f, 2.05f, 2.2f, 2.35f, 2.5f}) placed[x] = *view->PlanToScreen({x, -1.6f});
  auto screenAt = [&placed](float x) { return placed.at(x); };
  // The south-east corner, taken east in moves of a finger that stays down;
  // the first move only starts the drag.
  rt.input().InjectTouchDown(0, screenAt(2));
  rt.RunFrames(1);
  rt.input().InjectTouchMove(0, screenAt(2.05f));
  rt.RunFrames(1);
  const struct {
    float x;
    const char* said;  // the south wall's piece and the east wall (turning about its far corner)
  } moves[] = {{2.2f, "墙 0.70 m  墙 3.21 m"}, {2.35f, "墙 0.85 m  墙 3.22 m"}, {2.5f, "墙 1.00 m  墙 3.24 m"}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.x);
    rt.input().InjectTouchMove(0, screenAt(m.x));
    rt.RunFrames(1);
    EXPECT_NE(Message().find(m.said), std::string::npos) << Message();
    // The corner's mark is under the finger.
    int under = 0;
    for (engine::Transform* mark : root->transform()->Find("Layout2D/Selection")->children()) {
      const ui::Rect r = ui::RectTransform::Of(mark->gameObject())->screenRect();
      if (r.width > 40.0f && engine::Vector2::Distance(r.center(), screenAt(m.x)) < 1.0f) ++under;
    }
    EXPECT_EQ(under, 1);
  }
  rt.input().InjectTouchUp(0);
  rt.RunFrames(2);
  ExpectAt(*Global::linesManager.Get(2), {1.5f, 0, -1.6f}, {2.5f, 0, -1.6f});
  EXPECT_TRUE(root->transform()->Find("Layout2D/SaveButton")->gameObject()->activeSelf()) << "a drag is an edit";
}

TEST_F(PlanEdit, TwoEditsSavedWithinOneSecondAreTwoLayouts) {
  // The clock stands still: both saves happen at 10:00:00.
  Play(R"([{"press": "EditButton"}, {"tapPlan": [-0.7, -1.6]},
           {"type": {"into": "LengthField", "text": "2.65"}}, {"press": "LengthOkButton"},
           {"press": "SaveButton"}, {"expectText": "文件成功保存至系统相簿！"}, {"press": "Dialog/Panel/OkButton"},
           {"tapPlan": [2.05, 0]}, {"type": {"into": "LengthField", "text": "3.30"}}, {"press": "LengthOkButton"},
           {"press": "SaveButton"}, {"expectText": "文件成功保存至系统相簿！"}, {"press": "Dialog/Panel/OkButton"}])");
  const fs::path first = scratch / "data" / "20190514100000.yxml", second = scratch / "data" / "20190514100001.yxml";
  ASSERT_EQ(Saved().size(), 2u);
  auto a = FileManager::ParserXML2(first.string()), b = FileManager::ParserXML2(second.string());
  ASSERT_TRUE(a && b);
  ExpectAt(*(*a)[3], {2.05f, 0, -1.6f}, {2.05f, 0, 1.6f});  // the first edit only
  ExpectAt(*(*b)[3], {2.05f, 0, -1.6f}, {2.05f, 0, 1.7f});  // both
  EXPECT_EQ(FileManager::ParserXML(second.string())->dateTime, "2019-05-14 10:00:01");
}

// The scenario the README names for driving the editor: it measures the
// demo room, types 2.65 on the wall west of the door, drags a corner and
// undoes the drag, and saves.
TEST(EditPlanScenario, MeasuresTheRoomCorrectsItsPlanAndSavesTheCorrection) {
  const fs::path dir = fs::path(testing::TempDir()) / ("edit-plan-scenario-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  ASSERT_TRUE(device::LocalClock::SetFixedZone("Asia/Shanghai"));
  device::LocalClock::SetFixedNow(Shanghai(10, 0, 0));
  cli::DemoOptions options;
  options.scenario = std::string(HALVORN_SOURCE_DIR) + "/assets/scenarios/edit-plan.json";
  options.data = (dir / "data").string();
  options.album = (dir / "album").string();
  std::ostringstream out, err;
  const int code = cli::RunDemo(options, out, err);
  device::LocalClock::SetFixedNow(std::nullopt);
  device::LocalClock::SetFixedZone(std::nullopt);
  ASSERT_EQ(code, 0) << err.str() << out.str();
  const auto lines = FileManager::ParserXML2((dir / "data" / "20190514100000.yxml").string());
  ASSERT_TRUE(lines) << out.str();
  ASSERT_EQ(lines->size(), 8u);
  EXPECT_NEAR((*lines)[0]->Length(), 2.65f, 1e-5f);
  EXPECT_EQ((*lines)[1]->toolName, "单开门");
  // The drag was undone: the west wall runs straight north-south as measured.
  const Line& west = *(*lines)[7];
  EXPECT_NEAR(west.GetStart().x, west.GetEnd().x, 0.02f);
  fs::remove_all(dir);
}
