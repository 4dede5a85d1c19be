/*
 * Runs plan edits, length parsing and finger picking against small hand-written floor plans. A
 * plan is a flat list of segments in which joined pieces each store their own copy of the common
 * end point, so an edit must move the copies together. The segment numbers passed to the editor
 * are positions in that list and shift when an edit adds or removes pieces. Layout builders feed a
 * PlanEditor, whose result is compared with a second layout, and the editor's corners are what
 * PlanPick chooses from and snaps to.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "model/LengthText.h"
#include "model/PlanEditor.h"
#include "model/PlanPick.h"

using engine::Vector3;

namespace {

// Storing only starts means a joint is written once, so the two segments that meet there get
// identical coordinates.
struct Piece {
  const char* tool;
  float x, z;  // where the piece starts; it ends where the next one starts
};

// A run through the given starts, back to the first.
std::vector<PlanSegment> Closed(std::vector<Piece> pieces, int group = 0) {
  std::vector<PlanSegment> run;
  for (size_t i = 0; i < pieces.size(); ++i) {
    // The modulo joins the last piece to the first: in the rectangle, piece 3 starts at (0, 3) and
    // ends at (0, 0).
    const Piece& b = pieces[(i + 1) % pieces.size()];
    run.push_back({pieces[i].tool, group, {pieces[i].x, 0, pieces[i].z}, {b.x, 0, b.z}});
  }
  return run;
}
// A run through the given starts, ending at (endX, endZ).
std::vector<PlanSegment> Open(std::vector<Piece> pieces, float endX, float endZ, int group = 0) {
  // An end marker that gives the last real piece its end point. The loop stops before it, so its
  // tool name is never read and it yields no segment.
  pieces.push_back({"", endX, endZ});
  std::vector<PlanSegment> run;
  for (size_t i = 0; i + 1 < pieces.size(); ++i)
    run.push_back({pieces[i].tool, group, {pieces[i].x, 0, pieces[i].z}, {pieces[i + 1].x, 0, pieces[i + 1].z}});
  return run;
}

// Appends b after a, so the numbers of a's segments stay valid and b's start at a.size().
std::vector<PlanSegment> operator+(std::vector<PlanSegment> a, const std::vector<PlanSegment>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The room the demo measures: 4.00 x 3.20, a door in the south wall, a window in the north wall.
std::vector<PlanSegment> DemoRoom() {
  // Segments 0 to 2 are the south wall with the door as 1, 3 is the east wall, 4 to 6 are the
  // north wall with the window as 5, and 7 is the west wall. The south wall's pieces are 2.6, 0.9
  // and 0.5 long.
  return Closed({{"墙", -2, -1.6f}, {"单开门", 0.6f, -1.6f}, {"墙", 1.5f, -1.6f}, {"墙", 2, -1.6f},
              {"墙", 2, 1.6f}, {"窗", 0.75f, 1.6f}, {"墙", -0.75f, 1.6f}, {"墙", -2, 1.6f}});
}
// Segment 3 is the closing one, from (0, 3) back to (0, 0).
std::vector<PlanSegment> Rectangle() { return Closed({{"墙", 0, 0}, {"墙", 4, 0}, {"墙", 4, 3}, {"墙", 0, 3}}); }
std::vector<PlanSegment> LShape() {
  return Closed({{"墙", 0, 0}, {"墙", 4, 0}, {"墙", 4, 2}, {"墙", 2, 2}, {"墙", 2, 4}, {"墙", 0, 4}});
}
// Room 1 west, room 2 east; the wall x = 3 is in both.
std::vector<PlanSegment> TwoRooms() {
  // The shared wall is stored twice in opposite directions: segment 1 runs from (3, 0) to (3, 3)
  // and segment 7 from (3, 3) to (3, 0).
  return Closed({{"墙", 0, 0}, {"墙", 3, 0}, {"墙", 3, 3}, {"墙", 0, 3}}, 0) +
         Closed({{"墙", 3, 0}, {"墙", 6, 0}, {"墙", 6, 3}, {"墙", 3, 3}}, 1);
}
// An open run along three walls, ending at (5, 2).
std::vector<PlanSegment> OpenRun() { return Open({{"墙", 0, 0}, {"墙", 3, 0}, {"墙", 3, 2}}, 5, 2); }

void ExpectPlan(const std::vector<PlanSegment>& want, const std::vector<PlanSegment>& got, const std::string& what) {
  // A wrong size must end the helper here, since the loop indexes got by want's length. The
  // assertion returns only from this helper, so the calling test goes on.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(what + ", segment " + std::to_string(i));
    EXPECT_EQ(got[i].toolName, want[i].toolName);
    EXPECT_EQ(got[i].groupID, want[i].groupID);
    // Coordinates may differ by a millimetre because the edited ones are computed in float.
    // Heights are not compared.
    EXPECT_NEAR(got[i].start.x, want[i].start.x, 1e-3);
    EXPECT_NEAR(got[i].start.z, want[i].start.z, 1e-3);
    EXPECT_NEAR(got[i].end.x, want[i].end.x, 1e-3);
    EXPECT_NEAR(got[i].end.z, want[i].end.z, 1e-3);
  }
}

// Equal to the bit (a NaN equals itself).
bool SameBits(const std::vector<PlanSegment>& a, const std::vector<PlanSegment>& b) {
  // Comparing bytes is needed for the damaged plan among the refusals: its NaN would make an
  // ordinary == report a difference even when nothing changed.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].toolName != b[i].toolName || a[i].groupID != b[i].groupID ||
        std::memcmp(&a[i].start, &b[i].start, sizeof(Vector3)) != 0 ||
        std::memcmp(&a[i].end, &b[i].end, sizeof(Vector3)) != 0)
      return false;
  return true;
}

// The layouts are functions rather than values, so a case can build its starting plan once for the
// editor and again to compare with after the undo.
struct EditCase {
  const char* what;
  std::function<std::vector<PlanSegment>()> layout;
  std::function<EditOutcome(PlanEditor&)> edit;
  std::function<std::vector<PlanSegment>()> expected;
};

}  // namespace

TEST(PlanEditor, EditsKeepRoomsRooms) {
  const EditCase cases[] = {
      {"demo room, 2.65 on the wall west of the door", DemoRoom, [](PlanEditor& e) { return e.SetLength(0, 2.65); },
       [] {
         // The wall grows from 2.6 to 2.65, so everything up to the east wall shifts by 0.05. The
         // door slides but keeps its 0.9 width, and the north wall takes up the change in its
         // first piece, which leaves the window where it was.
         return Closed({{"墙", -2, -1.6f}, {"单开门", 0.65f, -1.6f}, {"墙", 1.55f, -1.6f}, {"墙", 2.05f, -1.6f},
                     {"墙", 2.05f, 1.6f}, {"窗", 0.75f, 1.6f}, {"墙", -0.75f, 1.6f}, {"墙", -2, 1.6f}});
       }},
      {"demo room, 3.30 on the east wall", DemoRoom, [](PlanEditor& e) { return e.SetLength(3, 3.30); },
       [] {
         // The north wall moves as a whole from z = 1.6 to 1.7, window included, and the west wall
         // stretches to meet it.
         return Closed({{"墙", -2, -1.6f}, {"单开门", 0.6f, -1.6f}, {"墙", 1.5f, -1.6f}, {"墙", 2, -1.6f},
                     {"墙", 2, 1.7f}, {"窗", 0.75f, 1.7f}, {"墙", -0.75f, 1.7f}, {"墙", -2, 1.7f}});
       }},
      {"rectangle, a wall shortened", Rectangle, [](PlanEditor& e) { return e.SetLength(1, 2.5); },
       [] { return Closed({{"墙", 0, 0}, {"墙", 4, 0}, {"墙", 4, 2.5f}, {"墙", 0, 2.5f}}); }},
      {"rectangle, the closing wall (the wall beyond wraps to the first)", Rectangle,
       [](PlanEditor& e) { return e.SetLength(3, 3.5); },
       [] { return Closed({{"墙", 0, -0.5f}, {"墙", 4, -0.5f}, {"墙", 4, 3}, {"墙", 0, 3}}); }},
      {"L, the inner wall", LShape, [](PlanEditor& e) { return e.SetLength(1, 1.5); },
       [] { return Closed({{"墙", 0, 0}, {"墙", 4, 0}, {"墙", 4, 1.5f}, {"墙", 2, 1.5f}, {"墙", 2, 4}, {"墙", 0, 4}}); }},
      {"two rooms, the first room's south wall: the shared wall moves for both", TwoRooms,
       [](PlanEditor& e) { return e.SetLength(0, 3.5); },
       [] {
         // Room 1 gains 0.5 in width and room 2 loses the same, from 3 to 2.5, because its outer
         // wall at x = 6 stays put.
         return Closed({{"墙", 0, 0}, {"墙", 3.5f, 0}, {"墙", 3.5f, 3}, {"墙", 0, 3}}, 0) +
                Closed({{"墙", 3.5f, 0}, {"墙", 6, 0}, {"墙", 6, 3}, {"墙", 3.5f, 3}}, 1);
       }},
      {"open run, the first wall", OpenRun, [](PlanEditor& e) { return e.SetLength(0, 2); },
       [] { return Open({{"墙", 0, 0}, {"墙", 2, 0}, {"墙", 2, 2}}, 5, 2); }},
      {"open run, the last wall", OpenRun, [](PlanEditor& e) { return e.SetLength(2, 1); },
       [] { return Open({{"墙", 0, 0}, {"墙", 3, 0}, {"墙", 3, 2}}, 4, 2); }},
      {"demo room, the south-east corner dragged east", DemoRoom,
       [](PlanEditor& e) { return e.MoveCorner({2, 0, -1.6f}, {2.3f, 0, -1.6f}); },
       [] {
         std::vector<PlanSegment> r = DemoRoom();
         r[2].end = r[3].start = {2.3f, 0, -1.6f};  // the door keeps its place; the east wall turns
         return r;
       }},
      {"two rooms, the shared corner dragged", TwoRooms,
       [](PlanEditor& e) { return e.MoveCorner({3, 0, 0}, {3.2f, 0, 0}); },
       [] {
         std::vector<PlanSegment> r = TwoRooms();
         // Four segment ends meet at (3, 0), two from each room. Missing one of them would tear a
         // room open or split the shared wall.
         r[0].end = r[1].start = r[4].start = r[7].end = {3.2f, 0, 0};
         return r;
       }},
      {"rectangle, a corner dragged with the far corners kept", Rectangle,
       [](PlanEditor& e) { return e.MoveCorner({4, 0, 3}, {5, 0, 4}); },
       [] { return Closed({{"墙", 0, 0}, {"墙", 4, 0}, {"墙", 5, 4}, {"墙", 0, 3}}); }},
      {"demo room, the door removed gives the wall back whole", DemoRoom, [](PlanEditor& e) { return e.Remove(1); },
       [] {
         // The door and the wall pieces on both sides merge into one segment from -2 to 2, so the
         // plan drops from eight segments to six.
         return Closed({{"墙", -2, -1.6f}, {"墙", 2, -1.6f}, {"墙", 2, 1.6f}, {"窗", 0.75f, 1.6f}, {"墙", -0.75f, 1.6f},
                     {"墙", -2, 1.6f}});
       }},
      {"rectangle, a wall removed opens the run after the gap", Rectangle, [](PlanEditor& e) { return e.Remove(1); },
       [] { return Open({{"墙", 4, 3}, {"墙", 0, 3}, {"墙", 0, 0}}, 4, 0); }},
      {"open run, the middle wall removed cuts the run in two", OpenRun, [](PlanEditor& e) { return e.Remove(1); },
       [] { return Open({{"墙", 0, 0}}, 3, 0) + Open({{"墙", 3, 2}}, 5, 2, 1); }},
      {"rectangle, a door added 1 m from the corner", Rectangle,
       [](PlanEditor& e) { return e.AddOpening(0, 1.0, 0.9, "单开门"); },
       [] { return Closed({{"墙", 0, 0}, {"单开门", 1, 0}, {"墙", 1.9f, 0}, {"墙", 4, 0}, {"墙", 4, 3}, {"墙", 0, 3}}); }},
      {"demo room, a window on the piece east of the door, measured from the corner", DemoRoom,
       [](PlanEditor& e) { return e.AddOpening(2, 3.5, 0.3, "窗"); },
       [] {
         // The offset counts from the corner at x = -2, not from the start of piece 2: -2 + 3.5 =
         // 1.5. That is exactly where the piece begins, so no empty wall piece is left before the
         // window, and 0.2 of wall remains after it.
         return Closed({{"墙", -2, -1.6f}, {"单开门", 0.6f, -1.6f}, {"窗", 1.5f, -1.6f}, {"墙", 1.8f, -1.6f},
                     {"墙", 2, -1.6f}, {"墙", 2, 1.6f}, {"窗", 0.75f, 1.6f}, {"墙", -0.75f, 1.6f}, {"墙", -2, 1.6f}});
       }},
      {"demo room, a door becomes a sliding door", DemoRoom, [](PlanEditor& e) { return e.ChangeTool(1, "推拉门"); },
       [] {
         // A change of tool touches only the name; the geometry and the number of segments stay.
         std::vector<PlanSegment> r = DemoRoom();
         r[1].toolName = "推拉门";
         return r;
       }},
  };
  for (const EditCase& c : cases) {
    PlanEditor editor(c.layout());
    const EditOutcome outcome = c.edit(editor);
    EXPECT_TRUE(outcome.ok) << c.what << ": " << outcome.message;
    ExpectPlan(c.expected(), editor.segments(), c.what);
    // One edit must be one undo step. A failure here ends the whole table, as the comparison below
    // would mean nothing.
    ASSERT_TRUE(editor.Undo()) << c.what;
    // Compared with == rather than a tolerance, so undo has to bring back the stored plan exactly;
    // computing the reverse edit could leave rounding behind.
    EXPECT_EQ(editor.segments(), c.layout()) << c.what;
  }
}

TEST(PlanEditor, TypedLengthIsExact) {
  PlanEditor editor(DemoRoom());
  ASSERT_TRUE(editor.SetLength(0, 2.65).ok);
  const PlanSegment& s = editor.segments()[0];
  // Far tighter than the millimetre allowed in ExpectPlan, so a small drift in the typed length
  // shows up here.
  EXPECT_NEAR(Vector3::Distance(s.start, s.end), 2.65f, 1e-6f);
  EXPECT_NEAR(Vector3::Distance(editor.segments()[1].start, editor.segments()[1].end), 0.9f, 1e-5f);
}

// A refusal must give the exact message for its reason, leave the plan as it was and record no
// undo step.
TEST(PlanEditor, RefusedEditsChangeNothing) {
  struct Refusal {
    const char* what;
    std::function<std::vector<PlanSegment>()> layout;
    std::function<EditOutcome(PlanEditor&)> edit;
    const char* message;
  };
  // The numbers sit just where a piece would turn over or overlap. Length 0.5 on segment 0 shifts
  // the east wall by -2.1 to x = -0.1, past the window's edge at 0.75. Dragging the corner to 1.2
  // passes the door's end at 1.5. The window at 2.4 to 2.9 runs over the door, which begins at
  // 2.6, and the door at 3.5 to 4.4 leaves a wall 4 long.
  const Refusal cases[] = {
      {"a wall shrunk past the next wall's first piece", DemoRoom, [](PlanEditor& e) { return e.SetLength(0, 0.5); },
       PlanEditor::kInsideOutText},
      {"zero", Rectangle, [](PlanEditor& e) { return e.SetLength(0, 0.0); }, PlanEditor::kTooShortText},
      {"negative", Rectangle, [](PlanEditor& e) { return e.SetLength(0, -3.0); }, PlanEditor::kTooShortText},
      {"absurd", Rectangle, [](PlanEditor& e) { return e.SetLength(0, 5000.0); }, PlanEditor::kTooLongText},
      {"no such segment", Rectangle, [](PlanEditor& e) { return e.SetLength(4, 2.0); }, PlanEditor::kNoSegmentText},
      {"a corner dragged past a door on its wall", DemoRoom,
       [](PlanEditor& e) { return e.MoveCorner({2, 0, -1.6f}, {1.2f, 0, -1.6f}); }, PlanEditor::kInsideOutText},
      {"a point that is no corner", Rectangle, [](PlanEditor& e) { return e.MoveCorner({2, 0, 2}, {2, 0, 1}); },
       PlanEditor::kNotACornerText},
      {"a wall made a door", Rectangle, [](PlanEditor& e) { return e.ChangeTool(0, "单开门"); },
       PlanEditor::kOtherFamilyText},
      {"a door made a window", DemoRoom, [](PlanEditor& e) { return e.ChangeTool(1, "窗"); },
       PlanEditor::kOtherFamilyText},
      {"an opening over a door", DemoRoom, [](PlanEditor& e) { return e.AddOpening(0, 2.4, 0.5, "窗"); },
       PlanEditor::kOpeningMisplacedText},
      {"an opening past the wall's end", Rectangle, [](PlanEditor& e) { return e.AddOpening(0, 3.5, 0.9, "单开门"); },
       PlanEditor::kOpeningMisplacedText},
      {"an opening on an opening", DemoRoom, [](PlanEditor& e) { return e.AddOpening(1, 2.6, 0.2, "窗"); },
       PlanEditor::kNotAWallText},
      {"a run damaged in its file", [] {
         std::vector<PlanSegment> r = Rectangle();
         // The broken corner belongs to segments 2 and 3 while the edit names segment 0, so a run
         // is refused even when the damage is not on the edited wall.
         r[2].end.x = r[3].start.x = std::numeric_limits<float>::quiet_NaN();
         return r;
       }, [](PlanEditor& e) { return e.SetLength(0, 5.0); }, PlanEditor::kUnplaceableText},
      {"a wall added as an opening", Rectangle, [](PlanEditor& e) { return e.AddOpening(0, 1, 1, "墙"); },
       PlanEditor::kNotAnOpeningText},
  };
  for (const Refusal& c : cases) {
    PlanEditor editor(c.layout());
    const EditOutcome outcome = c.edit(editor);
    EXPECT_FALSE(outcome.ok) << c.what;
    EXPECT_EQ(outcome.message, c.message) << c.what;
    EXPECT_TRUE(SameBits(editor.segments(), c.layout())) << c.what;
    EXPECT_FALSE(editor.CanUndo()) << c.what;
  }
}

TEST(PlanEditor, UndoAndRedoWalkEveryEditBackToTheOpenedPlan) {
  PlanEditor editor(DemoRoom());
  ASSERT_TRUE(editor.SetLength(0, 2.65).ok);
  // The first edit moved only the east side, so the north-west corner is still at its opening
  // position and can be named by it.
  ASSERT_TRUE(editor.MoveCorner({-2, 0, 1.6f}, {-2.1f, 0, 1.7f}).ok);
  ASSERT_TRUE(editor.Remove(1).ok);
  // Removing the door merged the south wall, so segment 0 is now all of it.
  ASSERT_TRUE(editor.ChangeTool(0, "玻璃隔断墙").ok);
  const std::vector<PlanSegment> last = editor.segments();
  int undone = 0;
  while (editor.Undo()) ++undone;
  EXPECT_EQ(undone, 4);
  // Each edit computes in float, so exact equality after four undos holds only if the earlier
  // plans are restored, not recalculated.
  EXPECT_EQ(editor.segments(), DemoRoom());  // bit for bit
  EXPECT_FALSE(editor.edited());
  // The body is empty because Redo itself does the work and returns false once nothing is left to
  // redo.
  while (editor.Redo()) {
  }
  EXPECT_EQ(editor.segments(), last);
  // A new edit after an undo drops the redo.
  editor.Undo();
  ASSERT_TRUE(editor.SetLength(0, 3.0).ok);
  EXPECT_FALSE(editor.CanRedo());
}

TEST(PlanEditor, CornersAreWhereWallsTurnOrRunsEnd) {
  EXPECT_EQ(PlanEditor(DemoRoom()).Corners().size(), 4u);  // the door's and window's ends are no corners
  // Two rooms of four corners share two of them, and each shared one is listed once: 8 - 2 = 6.
  EXPECT_EQ(PlanEditor(TwoRooms()).Corners().size(), 6u);
  // Two turns plus the two loose ends.
  EXPECT_EQ(PlanEditor(OpenRun()).Corners().size(), 4u);
}

TEST(LengthText, ReadsWhatPeopleType) {
  // A comma works as a decimal point, units may be in capitals or set apart by spaces, and a bare
  // number is in metres.
  const struct {
    const char* text;
    double metres;
  } good[] = {{"4.05", 4.05}, {"4,05", 4.05}, {"405cm", 4.05}, {" 405 cm ", 4.05}, {"4.05m", 4.05},
              {"4050mm", 4.05}, {"3", 3.0},   {"0.5M", 0.5}};
  for (const auto& g : good) {
    const LengthText t = LengthText::Parse(g.text);
    // Has to stop the test on failure, because the next line dereferences metres.
    ASSERT_TRUE(t.metres) << g.text << ": " << t.error;
    EXPECT_NEAR(*t.metres, g.metres, 1e-12) << g.text;
  }
  // A comma together with a point is refused rather than taken as a thousands mark, and so are
  // exponents and inf, which the standard number parsers accept. 0.5cm is a positive number, 0.005
  // m, and so gets the editor's own too-short message instead of the not-positive one.
  const struct {
    const char* text;
    const char* error;
  } bad[] = {{"", LengthText::kNotANumberText},         {"abc", LengthText::kNotANumberText},
             {"4.0.5", LengthText::kNotANumberText},    {"1,000.5", LengthText::kNotANumberText},
             {"1e3", LengthText::kNotANumberText},      {"inf", LengthText::kNotANumberText},
             {"0", LengthText::kNotPositiveText},       {"-2", LengthText::kNotPositiveText},
             {"0.5cm", PlanEditor::kTooShortText},      {"5000", PlanEditor::kTooLongText},
             {"4.05 km", LengthText::kNotANumberText}};
  for (const auto& b : bad) {
    const LengthText t = LengthText::Parse(b.text);
    EXPECT_FALSE(t.metres) << b.text;
    EXPECT_EQ(t.error, b.error) << b.text;
  }
}

TEST(PlanPick, CornersBeforeSegmentsAndSnapsToCornersAndRightAngles) {
  const std::vector<PlanSegment> room = DemoRoom();
  PlanEditor editor(room);
  const std::vector<Vector3> corners = editor.Corners();
  // A finger 3 cm from the south-east corner and on the wall picks the corner.
  PlanPickResult pick = PlanPick::At(room, corners, {1.97f, 0, -1.6f}, 0.1);
  EXPECT_EQ(pick.kind, PlanPickResult::Kind::Corner);
  EXPECT_EQ(pick.corner, (Vector3{2, 0, -1.6f}));
  // The point is 0.05 off the south wall and within the door's span from 0.6 to 1.5, while the
  // nearest corner is about 1 away, well outside the reach of 0.1.
  pick = PlanPick::At(room, corners, {1.0f, 0, -1.55f}, 0.1);
  EXPECT_EQ(pick.kind, PlanPickResult::Kind::Segment);
  EXPECT_EQ(pick.segment, 1);  // the door
  // The middle of the room is 1.6 from the nearest wall.
  EXPECT_EQ(PlanPick::At(room, corners, {0, 0, 0}, 0.1).kind, PlanPickResult::Kind::None);

  // The corner being dragged. The right-angle lines come from its neighbours: x = 2 through the
  // north-east corner and z = -1.6 through the south-west one.
  const Vector3 se{2, 0, -1.6f};
  // Near the line x = 2 (east wall square to the north wall) and z = -1.6 (south wall square to the west wall).
  const Vector3 both = PlanPick::Snap(room, corners, se, {2.03f, 0, -1.57f}, 0.05);
  EXPECT_NEAR(both.x, 2.0f, 1e-5);
  EXPECT_NEAR(both.z, -1.6f, 1e-5);
  const Vector3 one = PlanPick::Snap(room, corners, se, {2.4f, 0, -1.62f}, 0.05);  // only the south wall's line
  // x is 0.4 from the line x = 2 and so stays free, while z is pulled over by 0.02; the two axes
  // snap independently.
  EXPECT_NEAR(one.x, 2.4f, 1e-5);
  EXPECT_NEAR(one.z, -1.6f, 1e-5);
  const Vector3 free = PlanPick::Snap(room, corners, se, {2.4f, 0, -1.9f}, 0.05);
  // At 0.4 and 0.3 from the two lines nothing is in reach, and the point must come back unchanged.
  EXPECT_EQ(free, (Vector3{2.4f, 0, -1.9f}));
  const Vector3 onto = PlanPick::Snap(room, corners, se, {2.03f, 0, 1.58f}, 0.05);  // the north-east corner
  // The point is about 0.036 from that corner, inside the 0.05 reach. Snapping to the line x = 2
  // alone would have left z at 1.58, so the corner has to win.
  EXPECT_EQ(onto, (Vector3{2, 0, 1.6f}));
}
