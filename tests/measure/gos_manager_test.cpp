// The measuring controller in a small measuring screen built from the real
// parts: the tool menu template, the dialog and segment templates, the aim
// reticle on a simulated tracking session, the AR camera rig on the main
// camera and the event system. Fingers go in through engine::Input.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "MeasuringScreenFixture.h"
#include "common/Dialog.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "measure/AimPanel.h"
#include "measure/CanvasManager.h"
#include "measure/GosManager.h"
#include "measure/MenuPanel.h"
#include "model/Global.h"
#include "model/Line.h"
#include "scenes/DialogTemplate.h"
#include "scenes/MenuPanelTemplate.h"
#include "scenes/SegmentTemplate.h"
#include "tracking/ARCameraRig.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/TrackingFixtures.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UIAnimation.h"

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using Halvorn::Global;

namespace {

// Marks the measuring height as unset. Global::DEFINE_Y_VALUE is compared with it after a
// delete-all, and the corner cases start from it when the first point has to supply the height.
constexpr float kInvalid = Global::INVALID_VALUE;

using measuretest::kDoor;
using measuretest::kFloorAndTable;
using measuretest::kWall;

// Compares axis by axis, so a failure shows which coordinate is off. Coordinates are in metres,
// which makes the default tolerance a tenth of a millimetre: tight enough to tell a point moved
// onto a wall from one left 1 cm beside it.
void ExpectVec(const Vector3& actual, const Vector3& expected, const std::string& what, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps) << what;
  EXPECT_NEAR(actual.y, expected.y, eps) << what;
  EXPECT_NEAR(actual.z, expected.z, eps) << what;
}

// Alpha is compared too, so a colour with the right hue but a different opacity fails.
void ExpectColor(const Color& actual, const Color& expected, const std::string& what) {
  EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
  EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
  EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
  EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

// A collected segment as the tests compare it.
struct Seg {
  std::string tool;
  // Number of the run that produced the segment. A door set into a wall carries the number of the
  // wall's run, not one of its own.
  int group;
  Vector3 start;
  Vector3 end;
};

// Compares by index, so both the order of the collection and the direction of each segment count:
// (0,0)-(2,0) does not match (2,0)-(0,0).
void ExpectCollection(const std::vector<Seg>& expected) {
  const LinesManager& lm = Global::linesManager;
  // A wrong count ends this helper at once, which keeps expected[i] in range below. It does not
  // end the calling test, whose later checks still run.
  ASSERT_EQ(lm.Count(), static_cast<int>(expected.size()));
  for (int i = 0; i < lm.Count(); ++i) {
    const Line* l = lm.Get(i);
    const std::string at = "segment " + std::to_string(i);
    EXPECT_EQ(l->toolName, expected[i].tool) << at;
    EXPECT_EQ(l->groupID, expected[i].group) << at;
    ExpectVec(l->GetStart(), expected[i].start, at + " start");
    ExpectVec(l->GetEnd(), expected[i].end, at + " end");
  }
}

using measuretest::kEye;
using measuretest::kScreenCentre;
using measuretest::ResetGlobals;

class GosManagerTest : public measuretest::MeasuringScreen {
 protected:
  // Hands the base the room with the floor and the table; the table top is what lets the
  // delete-all test see a second measuring height, 0.75 m instead of 0.
  GosManagerTest() : MeasuringScreen(kFloorAndTable) {}

  // The order matters: the screen must exist before its buttons can be looked up, and the tool is
  // set last so that it replaces an earlier selection. Each test therefore starts in aim mode with
  // the wall tool and the reticle at the floor's origin. Fixtures that override this must call it
  // first.
  void SetUp() override {
    BuildScreen();
    // The measuring screen's buttons issue the controller's commands.
    Button("ButtonHeader/ModeButton")->onClick.Add([this] { gos->OnMode(); });
    Button("ButtonHeader/DeleteButton")->onClick.Add([this] { gos->OnDelete(); });
    menuPanel->okButton->GetComponent<ui::Button>()->onClick.Add([this] { gos->OnOk(); });
    StartMeasuring();
    AimAt(0.0f, 0.0f);
    Global::tool = kWall;  // whatever the catalog selected first
  }

  ui::Button* Button(const char* path) const { return MenuButton(path); }

  // The phone held at `at`, looking straight down, for a few frames.
  void Hold(Vector3 at) {
    // A pitch of 90 degrees points the camera straight down, so the screen centre meets the floor
    // right below the phone: x and z of the position are the aimed point, and y is just the height
    // above it.
    service.SetCameraPose(at, Quaternion::Euler(90, 0, 0));
    Frames(3);
  }
  // Aims the reticle at the floor point (x, 0, z).
  void AimAt(float x, float z) { Hold({x, kEye, z}); }
  // Moves the phone, not the finger: the touch goes to the screen centre, and the point it fixes
  // depends on where the phone was held just before.
  void Tap(float x, float z) {
    AimAt(x, z);
    TapScreen();
  }
  // Sends a real touch to the middle of the element, so the tap travels through the event system
  // and the controller's own touch handling. Calling gos->OnOk() directly skips both, so tests
  // about taps on buttons need this helper.
  void Press(GameObject* element) { TapScreen(ui::RectTransform::Of(element)->screenRect().center()); }

  std::vector<Dialog*> Dialogs() const { return canvas->GetComponentsInChildren<Dialog>(); }
  // Looks at the objects under the controller, not at the collection. An open segment counts here
  // although it is not collected yet, and a discarded one that left its object behind would show
  // up as a surplus.
  std::vector<Line*> SegmentObjects() const { return gos->gameObject()->GetComponentsInChildren<Line>(); }
  static Color TubeColor(const Line* l) {
    return l->cylinder->GetComponent<engine::MeshRenderer>()->material().color;
  }
};

// Pins the state that the other tests build on: aim mode, no open segment, nothing selected.
TEST_F(GosManagerTest, FindsTheCanvasManagerAtStartUp) {
  EXPECT_EQ(gos->canvasManager, canvasManager);
  EXPECT_EQ(gos->operationMode, OperationMode::aim);
  EXPECT_EQ(gos->line, nullptr);
  EXPECT_EQ(gos->selectedGo, nullptr);
  EXPECT_FALSE(gos->bMeasuring);
}

// --- runs of taps ended by OK -----------------------------------------------

struct RunCase {
  const char* name;
  std::vector<Vector2> taps;  // floor points (x, z) tapped in turn
  Vector2 okAt;               // where the reticle is when OK comes
  // Expected segments in the order they are finished, each as a start and an end in (x, z); the
  // last one is the one OK closes.
  std::vector<std::pair<Vector2, Vector2>> segments;
};

// GoogleTest finds this overload through the namespace of the argument's type and prints the case
// name in failure messages; without it the struct would appear as raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class RunTest : public GosManagerTest, public ::testing::WithParamInterface<RunCase> {};

// The first tap opens a segment; each later tap finishes the open one and starts the next at the
// same point. ThreeTapsThenOk thus counts 0, 1 and 2 finished segments after its taps, and OK adds
// the third, (2,3)-(0,3), ending at the reticle.
TEST_P(RunTest, TapsFixPointsAndOkClosesTheGroup) {
  const RunCase& c = GetParam();
  for (size_t i = 0; i < c.taps.size(); ++i) {
    Tap(c.taps[i].x, c.taps[i].y);
    // Fatal on purpose: gos->line is dereferenced after the loop.
    ASSERT_NE(gos->line, nullptr) << "a segment is open after tap " << i;
    EXPECT_TRUE(gos->bMeasuring);
    EXPECT_EQ(Global::linesManager.Count(), static_cast<int>(i)) << "segments finished by tap " << i;
  }
  EXPECT_TRUE(menuPanel->okButton->activeSelf()) << "OK shows while a run is open";

  AimAt(c.okAt.x, c.okAt.y);
  ExpectVec(gos->line->GetEnd(), {c.okAt.x, 0, c.okAt.y}, "the open end follows the reticle");
  gos->OnOk();
  Frames(1);
  EXPECT_EQ(gos->line, nullptr);

  std::vector<Seg> expected;
  for (const auto& [a, b] : c.segments) expected.push_back({"墙", 0, {a.x, 0, a.y}, {b.x, 0, b.y}});
  ExpectCollection(expected);
  EXPECT_EQ(SegmentObjects().size(), c.segments.size()) << "one segment object per collected segment";
  for (int i = 0; i < Global::linesManager.Count(); ++i)
    EXPECT_EQ(Global::linesManager.Get(i)->transform()->parent(), gos->transform());
  // The run just closed used number 0. The counter moves when a run ends, not with each segment,
  // so the segments of one run share a number.
  EXPECT_EQ(Global::linesManager.groupCounter(), 1) << "the next run gets the next number";
  // The button fades out rather than vanishing, so its object is checked after the animation has
  // had time to finish.
  rt.RunFor(0.7f);
  EXPECT_FALSE(menuPanel->okButton->activeSelf()) << "OK hides when the run ends";

  // The next run carries the next group number.
  Tap(7, 7);
  // A second tap is needed because the first one just opens a segment; this one finishes
  // (7,7)-(8,7) and puts it at the end of the collection, where its group can be read.
  Tap(8, 7);
  EXPECT_EQ(Global::linesManager.Get(Global::linesManager.Count() - 1)->groupID, 1);
}

// The lambda turns the case name into part of the test name, so names must be unique within the
// suite and made of letters, digits or underscores. OkTwoCentimetresOnIsCollected sits just above
// the limit: 1.02 - 1 = 0.02 m, longer than the minimum of 0.01 m.
INSTANTIATE_TEST_SUITE_P(
    Runs, RunTest,
    ::testing::Values(
        RunCase{"ThreeTapsThenOk", {{0, 0}, {2, 0}, {2, 3}}, {0, 3},
                {{{0, 0}, {2, 0}}, {{2, 0}, {2, 3}}, {{2, 3}, {0, 3}}}},
        RunCase{"TwoTapsThenOk", {{-1, -1}, {1, -1}}, {1, 2}, {{{-1, -1}, {1, -1}}, {{1, -1}, {1, 2}}}},
        RunCase{"OkTwoCentimetresOnIsCollected", {{1, 1}}, {1.02f, 1}, {{{1, 1}, {1.02f, 1}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- segments shorter than a centimetre ---------------------------------------

struct ShortCase {
  const char* name;
  std::vector<Vector2> taps;
  // Left empty when the last tap must end the run by itself, without OK.
  std::optional<Vector2> okAt;  // OK pressed with the reticle here
  std::vector<std::pair<Vector2, Vector2>> segments;
  // Stays 0 when the run collected nothing, so that its number is free for the next run; otherwise
  // it is 1.
  int counter;  // group counter afterwards
};

void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.name; }

class ShortTest : public GosManagerTest, public ::testing::WithParamInterface<ShortCase> {};

// Whatever way a run ends, no segment below the minimum may reach the collection or leave an
// object in the scene. The closing OK proves that the run is really over: were a segment still
// open, that call could collect it or advance the counter.
TEST_P(ShortTest, NoSegmentUnderOneCentimetreIsCollected) {
  const ShortCase& c = GetParam();
  for (const Vector2& t : c.taps) Tap(t.x, t.y);
  if (c.okAt) {
    AimAt(c.okAt->x, c.okAt->y);
    gos->OnOk();
  }
  Frames(1);
  EXPECT_EQ(gos->line, nullptr) << "the run has ended";
  std::vector<Seg> expected;
  for (const auto& [a, b] : c.segments) expected.push_back({"墙", 0, {a.x, 0, a.y}, {b.x, 0, b.y}});
  ExpectCollection(expected);
  for (int i = 0; i < Global::linesManager.Count(); ++i)
    EXPECT_GE(Global::linesManager.Get(i)->Length(), GosManager::kMinSegmentLength) << i;
  EXPECT_EQ(SegmentObjects().size(), c.segments.size()) << "a discarded segment leaves no object";
  EXPECT_EQ(Global::linesManager.groupCounter(), c.counter);
  rt.RunFor(0.7f);
  EXPECT_FALSE(menuPanel->okButton->activeSelf()) << "OK hides when the run ends";
  // A later OK finds no open segment and changes nothing.
  gos->OnOk();
  EXPECT_EQ(Global::linesManager.Count(), static_cast<int>(c.segments.size()));
  EXPECT_EQ(Global::linesManager.groupCounter(), c.counter);
}

// In the first case the fifth tap returns to the first corner and ends the run without OK. In the
// second, (0.02, 0.01) is about 2.2 cm from that corner, so the reticle snaps to it and the
// segment ends at exactly (0, 0). In the third, the tap 4 mm from the last corner adds nothing and
// OK drops the open rest. In the fourth, 5 mm is too short, so nothing is collected and the number
// stays unused.
INSTANTIATE_TEST_SUITE_P(
    Short, ShortTest,
    ::testing::Values(
        ShortCase{"TapOnTheFirstCornerClosesTheRun", {{0, 0}, {2, 0}, {2, 3}, {0, 3}, {0, 0}}, std::nullopt,
                  {{{0, 0}, {2, 0}}, {{2, 0}, {2, 3}}, {{2, 3}, {0, 3}}, {{0, 3}, {0, 0}}}, 1},
        ShortCase{"TapOnTheFirstCornerThenOk", {{0, 0}, {2, 0}, {2, 3}, {0.02f, 0.01f}}, Vector2{0, 0},
                  {{{0, 0}, {2, 0}}, {{2, 0}, {2, 3}}, {{2, 3}, {0, 0}}}, 1},
        ShortCase{"LastCornerTappedAgainThenOk", {{0, 0}, {2, 0}, {2, 0.004f}}, Vector2{2, 0},
                  {{{0, 0}, {2, 0}}}, 1},
        ShortCase{"OneTapThenOkInPlace", {{1, 1}}, Vector2{1.005f, 1}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GosManagerTest, AWallClosedAlongAnotherWallIsItsOwnRun) {
  // A room's wall, then a closet against it whose last side runs along it.
  Tap(0, 0);
  Tap(4, 0);
  AimAt(4, 3);
  gos->OnOk();
  Frames(1);
  // The closet's first and last taps lie on the room's wall, (0,0)-(4,0), and its closing side
  // (2,0)-(1,0) runs inside it. The wall must neither be split nor lend its group: a wall drawn on
  // a wall stays a segment of its own, unlike a door.
  for (const Vector2& t : std::vector<Vector2>{{1, 0}, {1, 1}, {2, 1}, {2, 0}}) Tap(t.x, t.y);
  AimAt(1, 0);
  gos->OnOk();
  Frames(1);
  ExpectCollection({{"墙", 0, {0, 0, 0}, {4, 0, 0}},
                    {"墙", 0, {4, 0, 0}, {4, 0, 3}},
                    {"墙", 1, {1, 0, 0}, {1, 0, 1}},
                    {"墙", 1, {1, 0, 1}, {2, 0, 1}},
                    {"墙", 1, {2, 0, 1}, {2, 0, 0}},
                    {"墙", 1, {2, 0, 0}, {1, 0, 0}}});
  EXPECT_EQ(Global::linesManager.groupCounter(), 2) << "the closet's run moved the counter on";
}

// An OK with nothing open must not advance the counter either, or the next run would skip a
// number.
TEST_F(GosManagerTest, OkWithoutAnOpenSegmentDoesNothing) {
  gos->OnOk();
  Frames(1);
  EXPECT_EQ(Global::linesManager.Count(), 0);
  EXPECT_EQ(Global::linesManager.groupCounter(), 0);
  EXPECT_FALSE(menuPanel->okButton->activeSelf());
}

// --- a door drawn on a wall --------------------------------------------------

struct DoorCase {
  const char* name;
  Vector2 tapAt, okAt;  // a little off the wall: the reticle puts them on it
  // The whole collection after the split, in order. The pieces stand where the wall stood, ahead
  // of the second wall.
  std::vector<Seg> expected;
};

void PrintTo(const DoorCase& c, std::ostream* os) { *os << c.name; }

class DoorTest : public GosManagerTest, public ::testing::WithParamInterface<DoorCase> {};

// Closing a door on a wall replaces that wall, at its place in the collection, by up to three
// pieces: the wall before the door, the door, and the wall after it. The pieces keep the wall's
// group, so the door does not count as a run.
TEST_P(DoorTest, SplitsTheWallInPlaceAndGroup) {
  const DoorCase& c = GetParam();
  // One run of two walls: (0,0)-(4,0) and (4,0)-(4,3), group 0.
  Tap(0, 0);
  Tap(4, 0);
  AimAt(4, 3);
  gos->OnOk();
  Frames(1);
  ASSERT_EQ(Global::linesManager.Count(), 2);
  // Kept as a pointer because the split shifts its index from 1 to 2 or 3. Finding the same object
  // at the end shows that it was moved along, not rebuilt.
  const Line* wall2 = Global::linesManager.Get(1);

  Global::tool = kDoor;
  Tap(c.tapAt.x, c.tapAt.y);
  AimAt(c.okAt.x, c.okAt.y);
  // Must be read before OK, which clears gos->line. Afterwards the object is gone, so the pointer
  // serves for comparison and must not be dereferenced.
  GameObject* doorObject = gos->line->gameObject();
  gos->OnOk();
  Frames(1);

  ExpectCollection(c.expected);
  EXPECT_EQ(Global::linesManager.Get(Global::linesManager.Count() - 1), wall2) << "the other wall is untouched";
  const std::vector<Line*> objects = SegmentObjects();
  EXPECT_EQ(objects.size(), c.expected.size()) << "the door's own object and the old wall are gone";
  for (const Line* l : objects) EXPECT_NE(l->gameObject(), doorObject);
  for (int i = 0; i < Global::linesManager.Count(); ++i) {
    const Line* l = Global::linesManager.Get(i);
    EXPECT_EQ(l->transform()->parent(), gos->transform()) << i;
    EXPECT_FALSE(l->isOpen()) << "piece " << i << " is finished";
  }
  EXPECT_EQ(Global::linesManager.groupCounter(), 1) << "the split does not advance the counter";

  // The next run continues with the next number after the walls' group.
  Global::tool = kWall;
  Tap(7, 7);
  Tap(8, 7);
  EXPECT_EQ(Global::linesManager.Get(Global::linesManager.Count() - 1)->groupID, 1);
}

// The taps are 2 to 3 cm off the wall and the reticle puts them on z = 0. In the middle, the 4 m
// wall becomes 0-1.5, door 1.5-2.5, 2.5-4. Drawn backwards, the result is the same, because the
// pieces follow the wall's direction. From the start, (0.01, 0.02) snaps to the corner (0, 0), so
// no empty wall piece comes before the door and two pieces replace the wall.
INSTANTIATE_TEST_SUITE_P(
    Doors, DoorTest,
    ::testing::Values(
        DoorCase{"InTheMiddle", {1.5f, 0.02f}, {2.5f, -0.03f},
                 {{"墙", 0, {0, 0, 0}, {1.5f, 0, 0}},
                  {"单开门", 0, {1.5f, 0, 0}, {2.5f, 0, 0}},
                  {"墙", 0, {2.5f, 0, 0}, {4, 0, 0}},
                  {"墙", 0, {4, 0, 0}, {4, 0, 3}}}},
        DoorCase{"DrawnAgainstTheWallsDirection", {2.5f, -0.02f}, {1.5f, 0.03f},
                 {{"墙", 0, {0, 0, 0}, {1.5f, 0, 0}},
                  {"单开门", 0, {1.5f, 0, 0}, {2.5f, 0, 0}},
                  {"墙", 0, {2.5f, 0, 0}, {4, 0, 0}},
                  {"墙", 0, {4, 0, 0}, {4, 0, 3}}}},
        DoorCase{"FromTheWallsStart", {0.01f, 0.02f}, {1.0f, 0.02f},
                 {{"单开门", 0, {0, 0, 0}, {1, 0, 0}},
                  {"墙", 0, {1, 0, 0}, {4, 0, 0}},
                  {"墙", 0, {4, 0, 0}, {4, 0, 3}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- where points come from --------------------------------------------------

// The controller takes the point it is given; snapping onto collected
// segments is the reticle's business.
struct SourceCase {
  const char* name;
  bool corner;
  Vector3 given;     // reticle position, or camera position in the corner mode
  Vector3 expected;  // the new segment's start
};

void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class SourceTest : public GosManagerTest, public ::testing::WithParamInterface<SourceCase> {};

// The given point lies about 3 cm from the wall's end in the floor plane, close enough for the
// reticle to snap, yet the segment must start at x = 2.03 and not at 2. In the reticle case the
// height of 0.2 is kept as well; in corner mode the camera's 1.1 is flattened to the measuring
// height set here, 0.
TEST_P(SourceTest, TakesThePointAsGiven) {
  const SourceCase& c = GetParam();
  Global::DEFINE_Y_VALUE = 0.0f;
  Line wall;  // a collected segment ending 3 cm from the given point
  wall.toolName = "墙";
  wall.SetStart({0, 0, 0});
  wall.SetEnd({2, 0, 0});
  wall.bEnd = true;
  Global::linesManager.Add(&wall);

  if (c.corner) {
    gos->OnMode();
    Hold(c.given);
  } else {
    // The reticle stops its own hit tests and holds the position set here.
    aimPanel->SetEnabled(false);
    // With the panel disabled nothing else switches the reticle on or moves it, so both are done
    // by hand.
    reticle->SetActive(true);
    aimPanel->SetPosition(c.given);
    Frames(2);
  }
  TapScreen();
  ASSERT_NE(gos->line, nullptr);
  ExpectVec(gos->line->GetStart(), c.expected, "start");
  // The collection holds a pointer to the local wall, so it is emptied before wall goes out of
  // scope.
  Global::linesManager.Clear();
}

INSTANTIATE_TEST_SUITE_P(Sources, SourceTest,
                         ::testing::Values(SourceCase{"Reticle", false, {2.03f, 0.2f, 0.01f}, {2.03f, 0.2f, 0.01f}},
                                           SourceCase{"CameraInCornerMode", true, {2.03f, 1.1f, 0.01f},
                                                      {2.03f, 0.0f, 0.01f}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CornerCase {
  const char* name;
  // kInvalid makes the first tapped camera position define the height; any real height, 0
  // included, is kept.
  float heightBefore;             // measuring height when the corner mode starts
  std::vector<Vector3> corners;   // camera positions tapped in turn
  Vector3 okAt;
  float expectedHeight;
};

void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }

class CornerTest : public GosManagerTest, public ::testing::WithParamInterface<CornerCase> {};

// With the height unset, the first tap at y = 1.3 defines it and the later positions at 1.5 and
// 1.2 are flattened to 1.3. With the height already 0, the three positions all land on the floor,
// whatever height the phone was held at.
TEST_P(CornerTest, FirstCameraPositionSetsTheHeightAndLaterOnesAreFlattened) {
  const CornerCase& c = GetParam();
  gos->OnMode();
  ASSERT_EQ(gos->operationMode, OperationMode::corner);
  // Set after the mode change because aiming at the floor during set-up has already fixed the
  // height at 0. In corner mode the reticle is switched off and makes no hit tests, so it cannot
  // overwrite the value.
  Global::DEFINE_Y_VALUE = c.heightBefore;
  for (const Vector3& at : c.corners) {
    Hold(at);
    TapScreen();
  }
  Hold(c.okAt);
  gos->OnOk();
  Frames(1);
  EXPECT_FLOAT_EQ(Global::DEFINE_Y_VALUE, c.expectedHeight);

  std::vector<Seg> expected;
  std::vector<Vector3> points = c.corners;
  points.push_back(c.okAt);
  for (size_t i = 0; i + 1 < points.size(); ++i)
    expected.push_back({"墙", 0, {points[i].x, c.expectedHeight, points[i].z},
                        {points[i + 1].x, c.expectedHeight, points[i + 1].z}});
  ExpectCollection(expected);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, CornerTest,
    ::testing::Values(CornerCase{"HeightUnset", kInvalid, {{1, 1.3f, 2}, {3, 1.5f, 2}}, {3, 1.2f, 4}, 1.3f},
                      CornerCase{"HeightFromTheReticle", 0.0f, {{1, 1.3f, 2}, {3, 1.5f, 2}}, {3, 1.2f, 4}, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// --- choice mode -------------------------------------------------------------

class ChoiceTest : public GosManagerTest {
 protected:
  // Two walls, (0,0)-(2,0) and (2,0)-(2,2), then the choice mode.
  void SetUp() override {
    GosManagerTest::SetUp();
    Tap(0, 0);
    Tap(2, 0);
    AimAt(2, 2);
    gos->OnOk();
    Frames(1);
    // A fatal failure during set-up keeps the test body from running, so the tests below can index
    // both walls.
    ASSERT_EQ(Global::linesManager.Count(), 2);
    // Two steps along the cycle: aim to corner, corner to choice.
    gos->OnMode();
    gos->OnMode();
    ASSERT_EQ(gos->operationMode, OperationMode::choice);
  }
  Line* Wall(int i) const { return Global::linesManager.Get(i); }
  // The phone over a floor point, a tap at the screen centre: the ray goes
  // straight down through that point.
  void Pick(float x, float z) { Tap(x, z); }
  // An index of -1 means that nothing is selected and that each wall must be red. Checking the
  // colour of each wall, not just the selected one, catches a highlight left behind when the
  // selection moves.
  void ExpectSelected(int index, const std::string& what) {
    EXPECT_EQ(gos->selectedGo, index < 0 ? nullptr : Wall(index)->gameObject()) << what;
    for (int i = 0; i < Global::linesManager.Count(); ++i)
      ExpectColor(TubeColor(Wall(i)), i == index ? Color::cyan() : Color::red(),
                  what + ", wall " + std::to_string(i));
  }
};

TEST_F(ChoiceTest, TapsSelectOneSegmentCyanAndTheRestRed) {
  // A collider that is not a segment: a hit on it counts as a miss.
  GameObject* box = rt.CreateObject("Box");
  box->transform()->SetPosition({5, 0.1f, 5});
  // Half of the 0.2 m height reaches down from y = 0.1, so the box stands on the floor and the
  // downward ray meets it.
  box->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.2f, 0.5f};
  GameObject* holder = rt.CreateObject("Holder");  // a box with a parent, like a tube under its segment
  // Having a parent is not enough to be picked: the parent must carry a segment, and this one does
  // not.
  GameObject* inner = rt.CreateObject("Inner", holder->transform());
  inner->transform()->SetPosition({-5, 0.1f, 5});
  inner->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.2f, 0.5f};
  struct Step {
    Vector2 at;
    int selected;
  };
  const Step steps[] = {
      {{1, 0}, 0},    // on the first wall
      {{2, 1}, 1},    // on the second: the first goes back to red
      {{2, 1.5f}, 1}, // the same wall again
      {{5, -3}, -1},  // nothing there: deselects
      {{5, -3}, -1},  // and stays so
      {{0.5f, 0}, 0},
      {{5, 5}, -1},   // the lone box
      {{2, 0.5f}, 1},
      {{-5, 5}, -1},  // the box under another object
  };
  // The steps share one selection, so their order is part of the test: a miss right after a hit
  // shows deselecting, and a second miss shows that an empty selection is left alone.
  for (const Step& s : steps) {
    Pick(s.at.x, s.at.y);
    ExpectSelected(s.selected, "after a tap over (" + std::to_string(s.at.x) + ", " + std::to_string(s.at.y) + ")");
  }
  EXPECT_EQ(Global::linesManager.Count(), 2) << "selecting changes nothing in the collection";
}

TEST_F(ChoiceTest, TheOpenSegmentWaitsWhereItWas) {
  gos->OnMode();  // back to aim
  Tap(0, 3);
  Tap(1, 3);  // (0,3)-(1,3) collected, an open one from (1,3)
  AimAt(1, 4);
  Line* open = gos->line;
  ASSERT_NE(open, nullptr);
  // No frame runs between the two calls, so corner mode gets no chance to act on the open segment
  // on the way to choice mode.
  gos->OnMode();
  gos->OnMode();
  Pick(3, 4);
  Hold({4, kEye, 6});
  ExpectVec(open->GetEnd(), {1, 0, 4}, "the open end stays where it was");
  EXPECT_EQ(gos->line, open);
  EXPECT_EQ(Global::linesManager.Count(), 3);

  gos->OnMode();  // aim again: the end follows the reticle once more
  AimAt(2, 4);
  ExpectVec(open->GetEnd(), {2, 0, 4}, "following again");
}

struct DeleteCase {
  const char* name;
  bool selectFirst;
  bool pressOk;  // else Cancel
  const char* question;
  int remaining;  // segments left in the collection
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeleteTest : public ChoiceTest, public ::testing::WithParamInterface<DeleteCase> {};

// The same button asks two different questions: with a selection it offers to delete that one
// segment, without one it offers to delete everything. Cancel must leave both the collection and
// the objects as they were, so two segments remain.
TEST_P(DeleteTest, AsksThenDeletes) {
  const DeleteCase& c = GetParam();
  // Taken as a pointer because the index changes: once the first wall is deleted, this one moves
  // from 1 to 0.
  Line* second = Wall(1);
  if (c.selectFirst) Pick(1, 0);
  ExpectSelected(c.selectFirst ? 0 : -1, "before the delete button");

  Press(Button("ButtonHeader/DeleteButton")->gameObject());
  ExpectSelected(c.selectFirst ? 0 : -1, "a tap on the delete button is not a tap on the view");
  const std::vector<Dialog*> dialogs = Dialogs();
  // Fatal, since the dialog is used through dialogs[0] below; it also catches one press opening
  // two dialogs.
  ASSERT_EQ(dialogs.size(), 1u);
  Dialog* d = dialogs[0];
  EXPECT_EQ(d->content->text, c.question);
  EXPECT_EQ(d->title->text, "提示信息");
  EXPECT_TRUE(d->okButton->gameObject()->activeSelf());
  EXPECT_TRUE(d->cancelButton->gameObject()->activeSelf());

  Press((c.pressOk ? d->okButton : d->cancelButton)->gameObject());
  Frames(1);
  EXPECT_TRUE(Dialogs().empty()) << "either button closes the dialog";
  EXPECT_EQ(Global::linesManager.Count(), c.remaining);
  EXPECT_EQ(static_cast<int>(SegmentObjects().size()), c.remaining) << "and the view matches";
  if (c.selectFirst && c.pressOk) {
    EXPECT_EQ(Global::linesManager.Get(0), second) << "only the selected segment goes";
    EXPECT_EQ(gos->selectedGo, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Deletes, DeleteTest,
    ::testing::Values(DeleteCase{"SelectedOk", true, true, "是否删除当前选中的测量线段？", 1},
                      DeleteCase{"SelectedCancel", true, false, "是否删除当前选中的测量线段？", 2},
                      DeleteCase{"NothingSelectedOk", false, true, "是否删除所有的测量线段？", 0},
                      DeleteCase{"NothingSelectedCancel", false, false, "是否删除所有的测量线段？", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// --- delete all ---------------------------------------------------------------

TEST_F(GosManagerTest, DeleteAllForgetsTheRunTheHeightTheLogAndTheOkButton) {
  Tap(0, 0);
  Tap(2, 0);
  AimAt(2, 2);
  gos->OnOk();  // two collected
  Tap(3, 3);    // the next run is open
  Global::log = "diagnostics";
  // Gives the OK button time to fade in, so that the checks after the deletion start from a button
  // that is really showing.
  rt.RunFor(0.7f);
  ASSERT_TRUE(menuPanel->bOkBtnShow);
  ASSERT_FLOAT_EQ(Global::DEFINE_Y_VALUE, 0.0f);

  Press(Button("ButtonHeader/DeleteButton")->gameObject());
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Global::linesManager.Count(), 2) << "the press placed no point";
  ExpectVec(gos->line->GetStart(), {3, 0, 3}, "the open run's start");
  Hold({50, kEye, 50});  // off every plane, so that no new height is found meanwhile
  Press(Dialogs()[0]->okButton->gameObject());
  Frames(1);

  EXPECT_EQ(Global::log, "");
  EXPECT_FLOAT_EQ(Global::DEFINE_Y_VALUE, kInvalid);
  EXPECT_EQ(Global::linesManager.Count(), 0);
  EXPECT_EQ(Global::linesManager.groupCounter(), 0);
  EXPECT_EQ(gos->transform()->childCount(), 0) << "every segment object, the open one included";
  EXPECT_EQ(gos->line, nullptr);
  EXPECT_EQ(gos->selectedGo, nullptr);
  EXPECT_FALSE(menuPanel->bOkBtnShow);
  // Checked without the wait that other tests give the fade-out: after a delete-all the button
  // must go at once.
  EXPECT_FALSE(menuPanel->okButton->activeSelf());

  // Measuring starts afresh: the reticle's next plane defines the height.
  Tap(5.5f, 5.5f);  // over the table
  ASSERT_NE(gos->line, nullptr);
  // The height was 0 from the floor; getting the table's 0.75 m here shows that the old value was
  // really forgotten, since a height that is still set would pull the point down to 0.
  EXPECT_FLOAT_EQ(Global::DEFINE_Y_VALUE, 0.75f);
  ExpectVec(gos->line->GetStart(), {5.5f, 0.75f, 5.5f}, "first point of the new run");
  Tap(5.8f, 5.5f);
  // Numbering starts again at 0 as well, because the deletion reset the counter.
  EXPECT_EQ(Global::linesManager.Get(0)->groupID, 0);
}

// --- modes --------------------------------------------------------------------

TEST_F(GosManagerTest, ModeButtonCyclesAimCornerChoiceWithTheReticleOnlyInAim) {
  Tap(1, 1);
  Line* open = gos->line;
  ASSERT_NE(open, nullptr);
  struct Step {
    OperationMode mode;
    const char* icon;
  };
  // The fourth step repeats the first, which shows that the cycle wraps from choice through aim
  // and goes on.
  const Step cycle[] = {
      {OperationMode::corner, "UI/Menu Panel/CornerMeasureMode"},
      {OperationMode::choice, "UI/Menu Panel/SelectMode"},
      {OperationMode::aim, "UI/Menu Panel/AimMeasureMode"},
      {OperationMode::corner, "UI/Menu Panel/CornerMeasureMode"},
  };
  for (const Step& s : cycle) {
    Press(Button("ButtonHeader/ModeButton")->gameObject());
    Frames(1);  // the reticle's next frame step
    const std::string at = s.icon;
    EXPECT_EQ(gos->operationMode, s.mode) << at;
    const bool aim = s.mode == OperationMode::aim;
    EXPECT_EQ(aimPanel->bShow, aim) << at;
    EXPECT_EQ(reticle->activeSelf(), aim) << at << ": the reticle shows over the floor only in aim";
    EXPECT_EQ(menuPanel->modeIcon->sprite, engine::Resources::LoadSprite(s.icon)) << at;
    EXPECT_EQ(gos->line, open) << at << ": the open segment stays";
    EXPECT_EQ(Global::linesManager.Count(), 0) << at << ": the button press placed no point";
  }
  ExpectVec(open->GetStart(), {1, 0, 1}, "start");
}

// --- taps that do nothing -----------------------------------------------------

struct HintCase {
  const char* name;
  bool tool;
  Vector2 at;  // where the reticle aims; (50, 50) is off every plane
  int dialogs;
  bool started;
  int collected;  // after both taps (a second tap on the same point fixes nothing)
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

class HintTest : public GosManagerTest, public ::testing::WithParamInterface<HintCase> {};

// Without a tool, a tap on a plane shows the hint and starts nothing; off every plane it stays
// silent, with or without a tool. With a tool on the floor, the first tap opens a segment and the
// second, on the same point, would finish one of zero length, so nothing is collected.
TEST_P(HintTest, TapWithoutAToolShowsTheHintOnlyOnAPlane) {
  const HintCase& c = GetParam();
  if (!c.tool) Global::tool.reset();
  // The second round shows that closing the hint does not use it up: a further tap without a tool
  // brings it back.
  for (int round = 0; round < 2; ++round) {
    const std::string at = "round " + std::to_string(round);
    Tap(c.at.x, c.at.y);
    const std::vector<Dialog*> dialogs = Dialogs();
    ASSERT_EQ(static_cast<int>(dialogs.size()), c.dialogs) << at;
    EXPECT_EQ(gos->line != nullptr, c.started) << at;
    if (dialogs.empty()) continue;
    Dialog* d = dialogs[0];
    EXPECT_EQ(d->content->text,
              "先从\"工具\"菜单中选择一个测量类型，再单击屏幕进行测量，双击屏幕结束测量！")
        << at;
    EXPECT_EQ(d->title->text, "提示信息") << at;
    EXPECT_TRUE(d->okButton->gameObject()->activeSelf()) << at;
    EXPECT_FALSE(d->cancelButton->gameObject()->activeSelf()) << at << ": OK only";
    EXPECT_EQ(d->transform()->parent(), canvas->transform()) << at;
    EXPECT_EQ(d->transform()->localScale().x, 1.0f) << at;
    ui::RectTransform* rect = ui::RectTransform::Of(d->gameObject());
    // Zero offsets on both corners mean that the dialog's edges lie exactly on its anchors, with
    // no margin left over from being placed under the canvas.
    EXPECT_EQ(rect->offsetMin().x, 0.0f);
    EXPECT_EQ(rect->offsetMin().y, 0.0f);
    EXPECT_EQ(rect->offsetMax().x, 0.0f);
    EXPECT_EQ(rect->offsetMax().y, 0.0f);
    Press(d->okButton->gameObject());  // closes it; the next tap shows it again
    Frames(1);
    EXPECT_TRUE(Dialogs().empty()) << at;
  }
  EXPECT_EQ(Global::linesManager.Count(), c.collected);
}

INSTANTIATE_TEST_SUITE_P(Hints, HintTest,
                         ::testing::Values(HintCase{"NoToolOnTheFloor", false, {1, 1}, 1, false, 0},
                                           HintCase{"NoToolOffAnyPlane", false, {50, 50}, 0, false, 0},
                                           HintCase{"ToolOffAnyPlane", true, {50, 50}, 0, false, 0},
                                           HintCase{"ToolOnTheFloor", true, {1, 1}, 0, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GosManagerTest, TapsOverTheMenuPlaceNoPoint) {
  Tap(0, 0);
  AimAt(2, 0);
  // The OK press is a real touch, so the button has to be showing before it can receive one.
  rt.RunFor(0.7f);  // the OK button has faded in
  Press(menuPanel->okButton);
  Frames(1);
  // The OK press ended the run with the reticle's point; it fixed no point of its own.
  ExpectCollection({{"墙", 0, {0, 0, 0}, {2, 0, 0}}});
  EXPECT_EQ(gos->line, nullptr);
  EXPECT_EQ(SegmentObjects().size(), 1u);
}

struct FingersCase {
  const char* name;
  bool choice;
  bool together;  // both fingers go down in one frame, else the second joins a resting first
};

void PrintTo(const FingersCase& c, std::ostream* os) { *os << c.name; }

class FingersTest : public GosManagerTest, public ::testing::WithParamInterface<FingersCase> {};

// A touch counts as a tap while it is the single finger on the screen. Two fingers landing
// together do nothing at all; a finger that joins a resting one must not undo or extend what the
// first finger did.
TEST_P(FingersTest, TwoFingersNeitherPlaceNorSelect) {
  const FingersCase& c = GetParam();
  Tap(0, 0);
  Tap(2, 0);
  AimAt(2, 2);
  gos->OnOk();
  Frames(1);
  if (c.choice) {
    gos->OnMode();
    gos->OnMode();
  }
  AimAt(1, 0);  // over the first wall
  engine::Input& in = rt.input();
  const Vector2 offWall{100, 100};  // the second finger points at bare floor
  if (c.together) {
    // Both touches are injected before a frame runs, so the controller never sees the first finger
    // alone.
    in.InjectTouchDown(0, kScreenCentre);
    in.InjectTouchDown(1, offWall);
    Frames(3);
  } else {
    in.InjectTouchDown(0, kScreenCentre);  // a tap of its own: starts a run or selects
    Frames(3);
    // Half a metre from the first point: if the second finger counted as a tap, it would finish
    // (1,0)-(1.5,0) and the collection would hold three segments instead of two.
    AimAt(1.5f, 0);  // a new point the second finger must not fix
    in.InjectTouchDown(1, offWall);
    Frames(3);
  }
  in.InjectTouchUp(0);
  in.InjectTouchUp(1);
  Frames(2);
  EXPECT_EQ(Global::linesManager.Count(), 2);
  if (c.together) {
    EXPECT_EQ(gos->line, nullptr);
    EXPECT_EQ(gos->selectedGo, nullptr);
  } else if (c.choice) {
    // The second finger points at bare floor, where a tap of its own would have deselected the
    // wall.
    EXPECT_EQ(gos->selectedGo, Global::linesManager.Get(0)->gameObject()) << "the first finger's pick stays";
  } else {
    ASSERT_NE(gos->line, nullptr);
    ExpectVec(gos->line->GetStart(), {1, 0, 0}, "the first finger's point");
  }
}

INSTANTIATE_TEST_SUITE_P(Fingers, FingersTest,
                         ::testing::Values(FingersCase{"AimTogether", false, true},
                                           FingersCase{"AimJoining", false, false},
                                           FingersCase{"ChoiceTogether", true, true},
                                           FingersCase{"ChoiceJoining", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GosManagerTest, AFingerRestingOrMovingPlacesOnlyItsFirstPoint) {
  engine::Input& in = rt.input();
  in.InjectTouchDown(0, kScreenCentre);
  Frames(1);
  ASSERT_NE(gos->line, nullptr);
  // Finger and reticle both move on each pass. The reticle travels 1 m at a time, so a point
  // placed by a moving or resting finger would collect a segment long enough to be counted; the
  // expected result is one open segment from (0,0) to (3,0).
  for (float x : {1.0f, 2.0f, 3.0f}) {
    in.InjectTouchMove(0, {kScreenCentre.x + 40 * x, kScreenCentre.y});
    AimAt(x, 0);
  }
  in.InjectTouchUp(0);
  Frames(2);
  EXPECT_EQ(Global::linesManager.Count(), 0);
  ExpectVec(gos->line->GetStart(), {0, 0, 0}, "start");
  ExpectVec(gos->line->GetEnd(), {3, 0, 0}, "the end follows the reticle");
}

// --- diagnostics overlay ------------------------------------------------------

TEST_F(GosManagerTest, OverlayDrawsTheLogOnlyWhenSwitchedOn) {
  Global::log = "plane 2 found";
  // Off, on, off: the last round shows that the label disappears again and does not linger from
  // the frame before.
  for (bool on : {false, true, false}) {
    Global::bShowLog = on;
    Frames(1);
    std::vector<engine::GuiLabel> mine;
    // Picks out the label by its text, so other labels drawn in the same frame do not disturb the
    // count.
    for (const engine::GuiLabel& l : rt.guiLabels())
      if (l.text == Global::log) mine.push_back(l);
    ASSERT_EQ(mine.size(), on ? 1u : 0u) << "bShowLog " << on;
    if (!on) continue;
    const engine::GuiLabel& l = mine[0];
    EXPECT_EQ(l.x, 0.0f);
    EXPECT_EQ(l.y, 1400.0f);
    EXPECT_EQ(l.width, 500.0f);
    EXPECT_EQ(l.height, 300.0f);
    EXPECT_EQ(l.fontSize, 50);
    ExpectColor(l.color, Color(1, 0, 0, 1), "text colour");
  }
}

// --- missing scene references -------------------------------------------------

struct MissingCase {
  const char* name;
  bool noSegmentTemplate;
  bool noTool;  // the hint needs the dialog template, which is missing in this case
  // Part of the expected error text; a log line matches when it contains this.
  const char* logged;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingTest : public GosManagerTest, public ::testing::WithParamInterface<MissingCase> {};

// A tap that cannot be carried out must report it once and leave the controller as it was: no open
// segment, no dialog, no half-made object under it.
TEST_P(MissingTest, LogsOneLineAndMeasuresNothing) {
  const MissingCase& c = GetParam();
  if (c.noSegmentTemplate) gos->_line = engine::Template{};
  if (c.noTool) {
    gos->_dialog = engine::Template{};
    Global::tool.reset();
  }
  // Drops whatever set-up logged, so that the count below belongs to the tap alone.
  engine::Log::ClearLines();
  Tap(1, 1);
  int lines = 0;
  for (const engine::LogLine& l : engine::Log::Lines())
    if (l.level == engine::LogLevel::Error && l.text.find(c.logged) != std::string::npos) ++lines;
  // Exactly one also rules out repeating the message in each frame while the finger is down.
  EXPECT_EQ(lines, 1) << "one line for the tap";
  EXPECT_EQ(gos->line, nullptr);
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_EQ(gos->transform()->childCount(), 0);
  // Aimed 1 m away on purpose: if the first tap had left an open segment behind, this one would
  // finish it and the collection would no longer be empty.
  Tap(2, 1);  // and the next tap is treated the same, without leftovers
  EXPECT_EQ(gos->line, nullptr);
  EXPECT_EQ(Global::linesManager.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Missing, MissingTest,
                         ::testing::Values(MissingCase{"SegmentTemplate", true, false, "segment template"},
                                           MissingCase{"DialogTemplate", false, true, "dialog template"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The reticle stays at (1,0) when OK comes, so the run covers both outcomes: (0,0)-(1,0) is
// collected and the open rest, of zero length, is discarded. Neither may log an error.
TEST_F(GosManagerTest, AWholeRunLogsNoError) {
  engine::Log::ClearLines();
  Tap(0, 0);
  Tap(1, 0);
  gos->OnOk();
  Frames(2);
  for (const engine::LogLine& l : engine::Log::Lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
}

}  // namespace
