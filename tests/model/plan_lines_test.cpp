/*
 * Checks that a plan read from a segment collection, edited and written back updates that
 * collection in place: positions still in the plan keep their Line objects, extra entries become
 * new segments, and missing ones are dropped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/Line.h"
#include "model/LinesManager.h"
#include "model/PlanLines.h"

namespace {

struct Collection {
  LinesManager lines;
  std::vector<std::unique_ptr<Line>> own;
  Collection() { lines.Clear(); }
  ~Collection() {
    // Members are destroyed in reverse order, so own would free the segments while lines still
    // pointed at them; the list is emptied first.
    lines.Clear();
    PlanLines::Forget();
  }
  Line* Add(const char* tool, int group, engine::Vector3 s, engine::Vector3 e) {
    own.push_back(std::make_unique<Line>());
    Line* l = own.back().get();
    l->toolName = tool;
    l->groupID = group;
    l->SetStart(s);
    l->SetEnd(e);
    lines.Add(l);
    return l;
  }
};

}  // namespace

TEST(PlanLines, WriteReusesSegmentsInPlaceAndAddsOrDropsTheRest) {
  Collection c;
  Line* first = c.Add("墙", 0, {0, 0, 0}, {4, 0, 0});
  c.Add("墙", 0, {4, 0, 0}, {4, 0, 3});
  std::vector<PlanSegment> plan = PlanLines::Read(c.lines);
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_EQ(plan[1].end, (engine::Vector3{4, 0, 3}));

  // Both segments meet at this corner, so both ends move together and the run stays joined.
  plan[0].end = plan[1].start = {4.5f, 0, 0};
  plan.push_back({"窗", 3, {4, 0, 3}, {0, 0, 3}});
  PlanLines::Write(plan, c.lines);
  ASSERT_EQ(c.lines.Count(), 3);
  EXPECT_EQ(c.lines.Get(0), first);  // the same segment, moved
  EXPECT_EQ(first->GetEnd(), (engine::Vector3{4.5f, 0, 0}));
  EXPECT_EQ(c.lines.Get(2)->toolName, "窗");
  EXPECT_EQ(c.lines.Get(2)->groupID, 3);
  EXPECT_EQ(PlanLines::Read(c.lines), plan);
  // The snap reads the collection's own copy of the ends: it follows the move.
  engine::Vector3 p{4.52f, 0, 0.01f};
  // The probe is 0.02 off in x and 0.01 in z, and is overwritten through the reference with the
  // exact corner.
  EXPECT_EQ(c.lines.JudgeCross(std::ref(p)), Line::eEnd);
  EXPECT_EQ(p, (engine::Vector3{4.5f, 0, 0}));

  plan.resize(1);
  PlanLines::Write(plan, c.lines);
  EXPECT_EQ(c.lines.Count(), 1);
  EXPECT_EQ(PlanLines::Read(c.lines), plan);
}
