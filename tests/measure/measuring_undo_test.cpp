// Taking measuring steps back and making them again, on the measuring
// screen built from the real parts; presses go through the event system
// onto the UndoButton and RedoButton of the tool menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MeasuringScreenFixture.h"
#include "common/Dialog.h"
#include "engine/Quaternion.h"
#include "engine/TextMesh.h"
#include "measure/GosManager.h"
#include "measure/MenuPanel.h"
#include "model/Global.h"
#include "model/Line.h"
#include "tracking/TrackingFixtures.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Halvorn::Global;

namespace {

using measuretest::kDoor;
using measuretest::kFloorAndTable;
using measuretest::kWall;

// What a user can see of the measuring: the collected segments with their
// labels, the open segment's start, the group counter.
struct Seen {
  std::vector<std::string> segments;  // "tool group (x,z)->(x,z) label"
  std::string open;                   // "" when no run is open
  int counter = 0;
  bool operator==(const Seen&) const = default;
};

std::string At(Vector3 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f,%.2f,%.2f)", p.x, p.y, p.z);
  return text;
}

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  for (const std::string& line : s.segments) os << "\n  " << line;
  return os << "\n  open: " << (s.open.empty() ? "none" : s.open) << ", counter " << s.counter;
}

class MeasuringUndoTest : public measuretest::MeasuringScreen {
 protected:
  MeasuringUndoTest() : MeasuringScreen(kFloorAndTable) {}

  GameObject* undo = nullptr;
  GameObject* redo = nullptr;

  void SetUp() override {
    BuildScreen();
    undo = menu->transform()->Find("UndoButton")->gameObject();
    redo = menu->transform()->Find("RedoButton")->gameObject();
    gos->undoButton = undo;
    gos->redoButton = redo;
    undo->GetComponent<ui::Button>()->onClick.Add([this] { gos->OnUndo(); });
    redo->GetComponent<ui::Button>()->onClick.Add([this] { gos->OnRedo(); });
    menuPanel->okButton->GetComponent<ui::Button>()->onClick.Add([this] { gos->OnOk(); });
    MenuButton("ButtonHeader/DeleteButton")->onClick.Add([this] { gos->OnDelete(); });
    MenuButton("ButtonHeader/ModeButton")->onClick.Add([this] { gos->OnMode(); });
    StartMeasuring();
    Global::tool = kWall;
    AimAt(0, 0);
  }

  void Hold(Vector3 at) {
    service.SetCameraPose(at, Quaternion::Euler(90, 0, 0));
    Frames(3);
  }
  void AimAt(float x, float z) { Hold({x, measuretest::kEye, z}); }
  void Tap(float x, float z) {
    AimAt(x, z);
    TapScreen();
  }
  void Press(GameObject* element) { TapScreen(ui::RectTransform::Of(element)->screenRect().center()); }
  void Ok() { Press(menuPanel->okButton); }
  std::vector<Dialog*> Dialogs() const { return canvas->GetComponentsInChildren<Dialog>(); }

  static Seen Now(const GosManager* gos) {
    Seen s;
    const LinesManager& lines = Global::linesManager;
    for (int i = 0; i < lines.Count(); ++i) {
      const Line* l = lines.Get(i);
      const auto* label = l->text3D ? l->text3D->GetComponent<engine::TextMesh>() : nullptr;
      s.segments.push_back(l->toolName + " " + std::to_string(l->groupID) + " " + At(l->GetStart()) + "->" +
                           At(l->GetEnd()) + " " + (label ? label->text : "no label"));
    }
    if (gos->line) s.open = gos->line->toolName + " from " + At(gos->line->GetStart());
    s.counter = lines.groupCounter();
    return s;
  }
  // One segment object per collected segment, plus the open one.
  size_t SegmentObjects() {
    Frames(1);  // objects destroyed by a rebuild go at the end of a frame
    return gos->gameObject()->GetComponentsInChildren<Line>().size();
  }
};

TEST_F(MeasuringUndoTest, EachPressTakesBackOneStepInOrderBackToAnEmptyScreen) {
  EXPECT_FALSE(undo->activeSelf()) << "nothing to undo yet";
  EXPECT_FALSE(redo->activeSelf());

  std::vector<Seen> seen{Now(gos)};
  Tap(0, 0);  // first corner
  seen.push_back(Now(gos));
  EXPECT_TRUE(undo->activeSelf());
  Tap(3, 0);
  seen.push_back(Now(gos));
  Tap(3, 2);
  seen.push_back(Now(gos));
  AimAt(0, 2);
  Ok();  // the run ends at the reticle
  seen.push_back(Now(gos));
  ASSERT_EQ(seen.back().segments.size(), 3u);
  ASSERT_EQ(seen.back().counter, 1);

  for (size_t i = seen.size() - 1; i > 0; --i) {
    ASSERT_TRUE(undo->activeSelf()) << "step " << i;
    Press(undo);
    EXPECT_EQ(Now(gos), seen[i - 1]) << "after undoing step " << i;
    EXPECT_EQ(SegmentObjects(), seen[i - 1].segments.size() + (seen[i - 1].open.empty() ? 0 : 1));
    EXPECT_TRUE(redo->activeSelf());
  }
  EXPECT_FALSE(undo->activeSelf()) << "an empty screen has nothing to undo";
  EXPECT_EQ(gos->line, nullptr);
  rt.RunFor(0.7f);
  EXPECT_FALSE(menuPanel->okButton->activeSelf()) << "no run open, no OK";

  // Redo walks forward again to the closed run.
  for (size_t i = 1; i < seen.size(); ++i) {
    Press(redo);
    EXPECT_EQ(Now(gos), seen[i]) << "after redoing step " << i;
  }
  EXPECT_FALSE(redo->activeSelf());
}

TEST_F(MeasuringUndoTest, UndoingTheOpenRunsPointLetsItsEndFollowTheReticleAgain) {
  Tap(0, 0);
  Tap(2, 0);
  Press(undo);
  ASSERT_NE(gos->line, nullptr);
  AimAt(1, 1.5f);
  EXPECT_NEAR(gos->line->GetEnd().x, 1, 1e-4);
  EXPECT_NEAR(gos->line->GetEnd().z, 1.5f, 1e-4);
  EXPECT_EQ(Global::linesManager.Count(), 0);
  rt.RunFor(0.7f);
  EXPECT_TRUE(menuPanel->okButton->activeSelf()) << "the run is still open";
  Tap(1, 1.5f);
  EXPECT_EQ(Now(gos).segments, std::vector<std::string>{"墙 0 (0.00,0.00,0.00)->(1.00,0.00,1.50) 墙-1.80m"});
}

TEST_F(MeasuringUndoTest, UndoingTheClosingTapReopensTheRun) {
  Tap(0, 0);
  Tap(3, 0);
  Tap(3, 2);
  Tap(0, 2);
  const Seen open = Now(gos);
  Tap(0, 0);  // back on the first corner: the room is closed
  ASSERT_EQ(gos->line, nullptr);
  ASSERT_EQ(Global::linesManager.Count(), 4);
  Press(undo);
  EXPECT_EQ(Now(gos), open);
  Tap(0, 0);
  EXPECT_EQ(Global::linesManager.Count(), 4);
  EXPECT_EQ(gos->line, nullptr) << "closed again";
}

TEST_F(MeasuringUndoTest, UndoingADoorRestoresTheWallItSplitWhole) {
  Tap(0, 0);
  AimAt(4, 0);
  Ok();  // one wall, group 0
  Tap(7, 7);
  AimAt(8, 7);
  Ok();  // another run, group 1
  const Seen walls = Now(gos);
  Global::tool = kDoor;
  Tap(1, 0);
  const Seen doorOpen = Now(gos);
  AimAt(2, 0);
  Ok();  // the door splits the first wall
  const Seen split = Now(gos);
  ASSERT_EQ(split.segments.size(), 4u);
  ASSERT_EQ(split.segments[1], "单开门 0 (1.00,0.00,0.00)->(2.00,0.00,0.00) 单开门-1.00m");

  Press(undo);
  EXPECT_EQ(Now(gos), doorOpen) << "the wall whole, with its group and label, and the door run open again";
  EXPECT_EQ(SegmentObjects(), 3u);
  Press(undo);
  EXPECT_EQ(Now(gos), walls);
  Press(redo);
  Press(redo);
  EXPECT_EQ(Now(gos), split);
}

TEST_F(MeasuringUndoTest, ANewStepForgetsTheRedoAndDeleteAllForgetsEverything) {
  Tap(0, 0);
  Tap(2, 0);
  Press(undo);
  ASSERT_TRUE(redo->activeSelf());
  Tap(0, 2);  // another point instead
  EXPECT_FALSE(redo->activeSelf());
  EXPECT_EQ(Now(gos).segments, std::vector<std::string>{"墙 0 (0.00,0.00,0.00)->(0.00,0.00,2.00) 墙-2.00m"});

  Press(MenuButton("ButtonHeader/DeleteButton")->gameObject());
  ASSERT_EQ(Dialogs().size(), 1u);
  Press(Dialogs()[0]->okButton->gameObject());
  EXPECT_FALSE(undo->activeSelf()) << "deleting everything on purpose is not taken back";
  EXPECT_FALSE(redo->activeSelf());
  EXPECT_EQ(Global::linesManager.Count(), 0);
}

TEST_F(MeasuringUndoTest, DeletingTheSelectedSegmentCanBeTakenBack) {
  Tap(0, 0);
  Tap(3, 0);
  AimAt(3, 2);
  Ok();
  const Seen before = Now(gos);
  // Choice mode: tap the first wall, delete it.
  Press(MenuButton("ButtonHeader/ModeButton")->gameObject());
  Press(MenuButton("ButtonHeader/ModeButton")->gameObject());
  ASSERT_EQ(gos->operationMode, OperationMode::choice);
  service.SetCameraPose({1.5f, measuretest::kEye, 0}, Quaternion::Euler(90, 0, 0));
  Frames(2);
  TapScreen();
  ASSERT_NE(gos->selectedGo, nullptr);
  Press(MenuButton("ButtonHeader/DeleteButton")->gameObject());
  Press(Dialogs()[0]->okButton->gameObject());
  ASSERT_EQ(Global::linesManager.Count(), 1);
  Press(undo);
  EXPECT_EQ(Now(gos), before);
}

// Deleting everything releases the height: with the reticle on the table
// when 删除 is confirmed, the next room still lies on the floor it is
// measured on.
TEST_F(MeasuringUndoTest, AfterDeleteAllTheNextFirstPointTakesTheHeightItHits) {
  for (bool byUndo : {false, true}) {
    Tap(0, 0);
    Tap(2, 0);
    AimAt(5.5f, 5.5f);  // over the table top
    if (byUndo) {
      Press(undo);
      Press(undo);
    } else {
      Press(MenuButton("ButtonHeader/DeleteButton")->gameObject());
      Press(Dialogs()[0]->okButton->gameObject());
    }
    ASSERT_EQ(Global::linesManager.Count(), 0);
    Frames(5);  // the reticle rests on the table a while
    Tap(1, 1);  // the floor
    ASSERT_NE(gos->line, nullptr);
    EXPECT_NEAR(gos->line->GetStart().y, 0.0f, 1e-5) << (byUndo ? "undo" : "delete-all");
    Tap(5.5f, 1);
    EXPECT_NEAR(Global::DEFINE_Y_VALUE, 0.0f, 1e-5);
    AimAt(5.5f, 5.5f);
    EXPECT_NEAR(gos->line->GetEnd().y, 0.0f, 1e-5) << "the fixed height holds over the table again";
    gos->DeleteAll();
    Frames(1);
  }
}

}  // namespace
