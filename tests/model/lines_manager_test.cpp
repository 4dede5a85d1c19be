/*
 * Checks the shared LinesManager: how it numbers and groups segments, turns them into plan points,
 * snaps a point onto them and splits a wall where an opening is drawn. The fixture owns the
 * segments and hands the manager plain pointers, so the manager is emptied before and after each
 * test. Add and the indexed Insert change the list, while the Insert that takes a segment and two
 * outputs returns the points of a split. Snapping and splitting go through the collected segments
 * in list order, which is why the tests care about positions.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "model/Global.h"
#include "model/LinesManager.h"

using engine::Vector3;

namespace {

// Detached segments in a fresh collection; the collection is process-wide.
struct Collection : ::testing::Test {
  LinesManager& lm = Halvorn::Global::linesManager;
  // A deque keeps references to its elements valid while emplace_back adds more. A vector could
  // reallocate and leave the manager with dangling pointers.
  std::deque<Line> store;
  void SetUp() override { lm.Clear(); }
  // Runs before the fixture's members are destroyed, so the manager drops its pointers while the
  // segments still exist.
  void TearDown() override { lm.Clear(); }
  // The default group -1 means not numbered yet: Add replaces it with the current counter, whereas
  // a number such as 7 survives.
  Line* Seg(const std::string& tool, Vector3 a, Vector3 b, int group = -1) {
    Line& l = store.emplace_back();
    l.toolName = tool;
    l.SetStart(a);
    l.SetEnd(b);
    l.bEnd = true;
    l.groupID = group;
    return &l;
  }
};

// Keeps just the name and position of each point, so a table of expected points needs no other
// fields.
std::vector<std::pair<std::string, Vector3>> Flat(const std::vector<Point3D>& pts) {
  std::vector<std::pair<std::string, Vector3>> out;
  for (const Point3D& p : pts) out.emplace_back(p.name, p.v);
  return out;
}

}  // namespace

TEST_F(Collection, IndexingAndGroupCounter) {
  EXPECT_EQ(lm.Get(-1), nullptr);
  EXPECT_EQ(lm.Get(0), nullptr);
  Line* a = Seg("墙", {0, 0, 0}, {1, 0, 0});
  lm.Add(a);
  EXPECT_EQ(a->groupID, 0);
  // Moves the counter on: a was given 0, and the next segment without a number gets 1.
  lm.UpdateGroupID();
  Line* b = Seg("墙", {1, 0, 0}, {2, 0, 0});
  lm.Add(b);
  EXPECT_EQ(b->groupID, 1);
  Line* keep = Seg("墙", {2, 0, 0}, {3, 0, 0}, 7);
  lm.Add(keep);
  EXPECT_EQ(keep->groupID, 7);  // a number read from a file is kept
  EXPECT_EQ(lm.Get(lm.Count()), nullptr);
  Line* ins = Seg("门", {0, 0, 0}, {0, 0, 1}, -1);
  // The list is now a, ins, b, keep, so removing index 1 brings b back to that place.
  lm.Insert(1, ins);
  EXPECT_EQ(lm.Get(1), ins);
  EXPECT_EQ(ins->groupID, -1);  // Insert leaves the number alone
  lm.RemoveAt(1);
  EXPECT_EQ(lm.Get(1), b);
  lm.Clear();
  EXPECT_EQ(lm.Count(), 0);
  // Clear restarts the counter as well, hence 0 here and not 1.
  Line* c = Seg("墙", {0, 0, 0}, {1, 0, 0});
  lm.Add(c);
  EXPECT_EQ(c->groupID, 0);
}

TEST_F(Collection, GroupsAreRunsOfNeighbours) {
  EXPECT_TRUE(lm.BuildGroupList().empty());
  // Numbers 0, 0, 1, 0 make three runs of sizes 2, 1 and 1. The last 0 is not merged with the
  // first two, because a 1 lies between them.
  for (int g : {0, 0, 1, 0}) lm.Add(Seg("墙", {0, 0, 0}, {1, 0, 0}, g));
  auto& groups = lm.BuildGroupList();
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].size(), 2u);
  EXPECT_EQ(groups[1].size(), 1u);
  EXPECT_EQ(groups[2].size(), 1u);
  EXPECT_EQ(&lm.BuildGroupList(), &groups);  // rebuilt in place
  lm.Clear();
  EXPECT_EQ(groups.size(), 3u);  // kept until the next build
  EXPECT_TRUE(lm.BuildGroupList().empty());
}

TEST_F(Collection, PlanPointsRunBackwardsWithTheirSegmentsNames) {
  EXPECT_TRUE(LinesManager::BuildPoints({}).empty());
  Line* ab = Seg("墙", {0, 0, 0}, {3, 1, 0}, 4);
  Line* bc = Seg("窗", {3, 1, 0}, {3, 1, 2}, 5);
  // Two joined segments give three points: the end of bc, the end of ab, then the start of ab. The
  // height y = 1 is dropped and z becomes the second coordinate, so (3, 1, 2) turns into 3, 2 with
  // the name and group of bc. The shared corner takes its name and group from ab.
  const std::vector<Point> pts = LinesManager::BuildPoints({ab, bc});
  const std::vector<Point> expected = {{"窗", 3, 2, 5}, {"墙", 3, 0, 4}, {"墙", 0, 0, 4}};
  EXPECT_EQ(pts, expected);
  lm.Add(ab);
  lm.Add(bc);
  EXPECT_EQ(lm.GetPoints(), expected);
}

TEST_F(Collection, SnapsOntoTheFirstSegmentThatAnswers) {
  lm.Add(Seg("墙", {0, 0, 0}, {4, 0, 0}));
  lm.Add(Seg("墙", {4, 0, 0}, {4, 0, 3}));
  // Both segments touch (4, 0, 0), one with its end and the other with its start. The result is
  // eEnd because the first one in the list answers first.
  Vector3 p{4.03f, 0, 0.02f};  // near the corner: the first segment's end
  EXPECT_EQ(lm.JudgeCross(std::ref(p)), Line::eEnd);
  EXPECT_EQ(p, (Vector3{4, 0, 0}));
  // Halfway along the second segment and 0.02 beside it: only x is pulled back to 4.
  Vector3 side{4.02f, 0, 1.5f};
  EXPECT_EQ(lm.JudgeCross(std::ref(side)), Line::eMiddle);
  EXPECT_NEAR(side.x, 4.0f, 1e-6);
  // A miss must leave the caller's point as it was.
  Vector3 far{9, 0, 9};
  EXPECT_EQ(lm.JudgeCross(std::ref(far)), Line::eNone);
  EXPECT_EQ(far, (Vector3{9, 0, 9}));
}

TEST_F(Collection, TheSnapFollowsSegmentsAddedInsertedMovedAndRemoved) {
  Line* a = Seg("墙", {0, 0, 0}, {4, 0, 0});
  Line* b = Seg("墙", {10, 0, 0}, {12, 0, 0});
  // Takes the point by value, so the moved position is discarded and just the kind of hit is
  // compared.
  auto snap = [&](Vector3 p) { return lm.JudgeCross(std::ref(p)); };
  lm.Add(a);
  a->SetEnd({4, 0, 3});  // moved after it was collected
  EXPECT_EQ(snap({4.02f, 0, 3.01f}), Line::eEnd);
  EXPECT_EQ(snap({4.02f, 0, 0.01f}), Line::eNone) << "the old end";
  a->SetStart({1, 0, 0});
  EXPECT_EQ(snap({0.01f, 0, 0}), Line::eNone);
  EXPECT_EQ(snap({1.01f, 0, 0}), Line::eStart);

  // Puts b in front and shifts a to index 1. Both must still be hit at their own places, so
  // whatever is kept per segment has to shift along with the list.
  lm.Insert(0, b);
  EXPECT_EQ(snap({11, 0, 0.02f}), Line::eMiddle);
  EXPECT_EQ(snap({4, 0, 3}), Line::eEnd) << "the segment after the insert keeps its points";
  lm.RemoveAt(0);
  EXPECT_EQ(snap({11, 0, 0.02f}), Line::eNone);
  EXPECT_EQ(snap({4, 0, 3}), Line::eEnd);

  // A segment moved after it left is not snapped to; added again, it is.
  lm.RemoveAt(0);
  a->SetEnd({6, 0, 0});
  EXPECT_EQ(snap({6, 0, 0}), Line::eNone);
  lm.Add(b);
  lm.Add(a);
  EXPECT_EQ(snap({6, 0, 0}), Line::eEnd);
  lm.Clear();
  EXPECT_EQ(snap({6, 0, 0}), Line::eNone);
}

TEST_F(Collection, CrossingSplitTable) {
  const Vector3 W0{0, 0, 0}, W1{4, 0, 0};
  struct Case {
    const char* what;
    Vector3 a, b;
    std::vector<std::pair<std::string, Vector3>> expected;
  };
  // The wall runs from x = 0 to 4. Expected points come in pairs, one pair per resulting piece, in
  // the wall's direction whichever way the opening was drawn: a door from 1.5 to 2.5 gives wall 0
  // to 1.5, door 1.5 to 2.5, wall 2.5 to 4. A piece of no length is left out, and an empty list
  // means no split.
  const Case cases[] = {
      {"door in the middle, same direction", {1.5f, 0, 0}, {2.5f, 0, 0},
       {{"墙", W0}, {"墙", {1.5f, 0, 0}}, {"单开门", {1.5f, 0, 0}}, {"单开门", {2.5f, 0, 0}}, {"墙", {2.5f, 0, 0}}, {"墙", W1}}},
      {"door in the middle, drawn backwards", {2.5f, 0, 0}, {1.5f, 0, 0},
       {{"墙", W0}, {"墙", {1.5f, 0, 0}}, {"单开门", {1.5f, 0, 0}}, {"单开门", {2.5f, 0, 0}}, {"墙", {2.5f, 0, 0}}, {"墙", W1}}},
      {"window over the whole wall", W0, W1, {{"单开门", W0}, {"单开门", W1}}},
      {"window over the whole wall, backwards", W1, W0, {{"单开门", W0}, {"单开门", W1}}},
      {"from the middle to the end", {3, 0, 0}, W1, {{"墙", W0}, {"墙", {3, 0, 0}}, {"单开门", {3, 0, 0}}, {"单开门", W1}}},
      {"from the start to the middle", W0, {1, 0, 0}, {{"单开门", W0}, {"单开门", {1, 0, 0}}, {"墙", {1, 0, 0}}, {"墙", W1}}},
      {"drawn from the middle back to the start", {1, 0, 0}, W0, {{"单开门", W0}, {"单开门", {1, 0, 0}}, {"墙", {1, 0, 0}}, {"墙", W1}}},
      {"corner touch", W1, {4, 0, 3}, {}},
      {"both ends at the start", {0.01f, 0, 0}, {0.02f, 0, 0}, {}},
      {"one end beyond", {3, 0, 0}, {5, 0, 0}, {}},
      {"end to start (start class comes second)", W1, {3, 0, 0}, {{"墙", W0}, {"墙", {3, 0, 0}}, {"单开门", {3, 0, 0}}, {"单开门", W1}}},
  };
  for (const Case& c : cases) {
    lm.Clear();
    Line* wall = Seg("墙", W0, W1, 0);
    // An unrelated wall takes index 0, so the expected index 1 shows that the right segment was
    // found.
    lm.Add(Seg("墙", {10, 0, 10}, {12, 0, 10}, 0));
    lm.Add(wall);
    Line* door = Seg("单开门", c.a, c.b);
    Line* parent = nullptr;
    int index = -1;
    const auto pts = lm.Insert(*door, parent, index);
    EXPECT_EQ(Flat(pts), c.expected) << c.what;
    // Parent and index name the wall even in the rows where no points come back.
    EXPECT_EQ(parent, wall) << c.what;
    EXPECT_EQ(index, 1) << c.what;
  }
}

TEST_F(Collection, OnlyOpeningsSplitAWall) {
  // Every catalog tool drawn over the middle of a wall: the openings take
  // over their stretch, anything of the wall family stays a segment of its own.
  struct Case {
    const char* tool;
    bool splits;
  };
  const Case cases[] = {
      {"门洞", true},    {"单开门", true},   {"玻璃单开门", true}, {"双开门", true},   {"玻璃双开门", true},
      {"推拉门", true},  {"玻璃推拉门", true}, {"卷帘门", true},   {"窗", true},       {"落地窗", true},
      {"墙", false},     {"玻璃隔断墙", false}, {"栏杆", false},   {"地板", false},    {"", false},
      {"大门", false},  // not in the catalog: builds nothing, splits nothing
  };
  for (const Case& c : cases) {
    lm.Clear();
    lm.Add(Seg("墙", {0, 0, 0}, {4, 0, 0}, 0));
    Line* parent = nullptr;
    int index = -1;
    const auto pts = lm.Insert(*Seg(c.tool, {1, 0, 0}, {2, 0, 0}), parent, index);
    // Six points are three pieces with two ends each: wall 0 to 1, opening 1 to 2, wall 2 to 4.
    EXPECT_EQ(pts.size(), c.splits ? 6u : 0u) << c.tool;
    EXPECT_EQ(LinesManager::IsOpening(c.tool), c.splits) << c.tool;
  }
}

TEST_F(Collection, SplitOnAnEmptyCollectionLeavesTheOutputsAlone) {
  Line* door = Seg("单开门", {0, 0, 0}, {1, 0, 0});
  // Recognisable start values, so that a write to either output would show.
  Line* parent = door;
  int index = 42;
  EXPECT_TRUE(lm.Insert(*door, parent, index).empty());
  EXPECT_EQ(parent, door);
  EXPECT_EQ(index, 42);
  // No deciding segment: the outputs name the last one examined.
  Line* a = Seg("墙", {0, 0, 5}, {1, 0, 5});
  Line* b = Seg("墙", {0, 0, 9}, {1, 0, 9});
  lm.Add(a);
  lm.Add(b);
  // Both walls are far from the door, yet parent and index are overwritten. A caller must
  // therefore judge by the returned points, not by parent, whether there is a split.
  EXPECT_TRUE(lm.Insert(*door, parent, index).empty());
  EXPECT_EQ(parent, b);
  EXPECT_EQ(index, 1);
}
