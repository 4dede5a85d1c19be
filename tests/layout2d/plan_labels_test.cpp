// Where the plan's labels go: none overlaps another label or a wall, a
// label too long for its segment moves out with a leader, and a room's area
// sits at its visual centre.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PlanFixture.h"
#include "layout2d/LabelSpace.h"
#include "layout2d/PlanDrawing.h"
#include "layout2d/PlanRun.h"
#include "layout2d/PlanStyle.h"

using layout2d::LabelSpace;
using layout2d::PlacedLabel;
using layout2d::PlanDrawing;
using layout2d::PlanPage;
using layout2d::PlanRun;
using layout2d::Quad;
using layout2d::Vec2;

namespace {

// A 1.0 x 0.8 m closet measured counter-clockwise, cut into pieces of 0.1
// to 0.3 m: no length label fits beside its piece at a phone's scale.
plan_fixture::Run Closet(int group = 0, float ox = 0.0f, float oy = 0.0f) {
  return {group, ox, oy,
          {{"墙", ox + 0.3f, oy}, {"门洞", ox + 0.9f, oy}, {"墙", ox + 1.0f, oy}, {"墙", ox + 1.0f, oy + 0.2f},
           {"窗", ox + 1.0f, oy + 0.5f}, {"墙", ox + 1.0f, oy + 0.8f}, {"墙", ox + 0.2f, oy + 0.8f},
           {"墙", ox + 0.1f, oy + 0.8f}, {"墙", ox, oy + 0.8f}, {"墙", ox, oy}}};
}

// Every segment of the runs as plan end points.
std::vector<std::pair<Vec2, Vec2>> Segments(const std::vector<plan_fixture::Run>& runs) {
  std::vector<std::pair<Vec2, Vec2>> segments;
  for (const auto& run : runs) {
    Vec2 from{run.startX, run.startY};
    for (const auto& end : run.ends) {
      const Vec2 to{end.x, end.y};
      segments.emplace_back(from, to);
      from = to;
    }
  }
  return segments;
}

struct Drawn {
  PlanPage page;
  std::vector<PlacedLabel> labels;
  std::vector<Quad> walls;  // each segment's wall band (page units)
};

// Twice the signed area of a run's ring: positive when counter-clockwise.
double TwiceArea(const plan_fixture::Run& run) {
  double twice = 0.0;
  Vec2 from{run.startX, run.startY};
  for (const auto& end : run.ends) {
    twice += Cross(from, Vec2{end.x, end.y});
    from = {end.x, end.y};
  }
  return twice;
}

// minText: the image's least text size (PlanDrawing::SetMinText).
Drawn Draw(const std::vector<plan_fixture::Run>& runs, bool paper, int width = 720, int height = 1280,
           double minText = 0.0) {
  PlanDrawing d;
  d.Init(width, height, -30.0f);
  d.SetMinText(minText);
  d.Set("储物间", "湖北省武汉市", "2024-01-02 03:04:05");
  for (const auto& run : runs)
    for (const auto& p : run.Points()) d.AddPoint(p.name, static_cast<float>(p.x), static_cast<float>(p.y), p.groupID);
  Drawn drawn{paper ? d.Paper() : d.ImagePage(), {}, {}};
  drawn.labels = d.Labels(drawn.page);
  const layout2d::PageFit fit = d.FitOn(drawn.page);
  const double t = layout2d::PlanStyle::kWallThickness * fit.scale();
  // The fixture's runs are closed: their walls lie outside the measured line.
  for (const auto& run : runs)
    for (const auto& [a, b] : Segments({run})) {
      const Vec2 out = (b - a).Normalized().Perp() * (TwiceArea(run) > 0 ? -0.1 : 0.1);
      drawn.walls.push_back(LabelSpace::Band(fit.ToPage(a + out), fit.ToPage(b + out), t / 2));
    }
  return drawn;
}

// The labels' texts as a reader finds them: lengths and areas drawn on the
// plan, and those the table lists under a number that stands on the plan.
std::multiset<std::string> TextsShown(const std::vector<PlacedLabel>& labels) {
  std::multiset<std::string> shown, numbers;
  for (const PlacedLabel& l : labels) {
    if (l.kind == PlacedLabel::Kind::Length || l.kind == PlacedLabel::Kind::Area) shown.insert(l.text);
    if (l.kind == PlacedLabel::Kind::Number) numbers.insert(l.text);
  }
  for (const PlacedLabel& l : labels) {
    const size_t gap = l.text.find("  ");
    if (l.kind != PlacedLabel::Kind::TableRow || gap == std::string::npos) continue;
    EXPECT_EQ(numbers.count(l.text.substr(0, gap)), 1u) << "row " << l.text << " has its number on the plan";
    shown.insert(l.text.substr(gap + 2));
  }
  return shown;
}


// Every segment's length and every closed run's area, as the plan writes them.
std::multiset<std::string> TextsOf(const std::vector<plan_fixture::Run>& runs) {
  std::multiset<std::string> texts;
  for (const auto& run : runs) {
    const PlanRun plan = PlanRun::Split(run.Points()).front();
    for (const auto& s : plan.segments()) texts.insert(layout2d::PlanLabels::LengthText(s.Length()));
    if (plan.closed()) texts.insert(layout2d::PlanLabels::AreaText(plan.area()));
  }
  return texts;
}

}  // namespace

TEST(LabelSpace, OverlapIsExactForTurnedBoxes) {
  const Quad box = LabelSpace::Box({0, 0}, {1, 0}, 2, 1);
  struct Case {
    Quad other;
    bool overlap;
  };
  const std::vector<Case> cases{
      {LabelSpace::Box({1, 0.5}, {1, 0}, 2, 1), true},
      {LabelSpace::Box({4.5, 0}, {1, 0}, 2, 1), false},
      {LabelSpace::Box({4, 0}, {1, 0}, 2, 1), false},  // touching edges do not overlap
      // Turned by 45 degrees: their bounding boxes overlap, they do not.
      {LabelSpace::Box({3.2, 2.2}, {1, 1}, 1.2, 0.3), false},
      {LabelSpace::Box({2.2, 1.2}, {1, 1}, 1.2, 0.3), true},
      {LabelSpace::Band({-5, -5}, {5, 5}, 0.1), true},
      {LabelSpace::Band({-5, 3}, {5, 3}, 0.5), false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(LabelSpace::Overlap(box, cases[i].other), cases[i].overlap) << "case " << i;
    EXPECT_EQ(LabelSpace::Overlap(cases[i].other, box), cases[i].overlap) << "case " << i;
  }
  // Free: on the page and clear of all; a leader's Clear: of texts, and of walls unless crossing them.
  LabelSpace space({-10, -10, 20, 20});
  EXPECT_TRUE(space.Free(box));
  space.Take(box, LabelSpace::Kind::Text);
  space.Take(LabelSpace::Box({6, 5}, {1, 0}, 1, 1), LabelSpace::Kind::Wall);
  space.Take(LabelSpace::Box({-6, 5}, {1, 0}, 1, 1), LabelSpace::Kind::Line);
  EXPECT_FALSE(space.Free(cases[0].other));
  EXPECT_TRUE(space.Free(LabelSpace::Box({6, 0}, {1, 0}, 1, 1)));
  EXPECT_FALSE(space.Free(LabelSpace::Box({9.5, -5}, {1, 0}, 1, 1))) << "off the page";
  for (double x : {6.0, -6.0}) EXPECT_FALSE(space.Free(LabelSpace::Box({x, 5}, {0, 1}, 0.5, 0.5))) << x;
  const Quad wallLeader = LabelSpace::Band({6, 3}, {6, 7}, 0.05);
  const Quad lineLeader = LabelSpace::Band({-6, 3}, {-6, 7}, 0.05);
  EXPECT_FALSE(space.Clear(wallLeader, false));
  EXPECT_TRUE(space.Clear(wallLeader, true));
  EXPECT_TRUE(space.Clear(lineLeader, false));
  EXPECT_FALSE(space.Clear(LabelSpace::Band({0, -3}, {0, 3}, 0.05), true)) << "through a text";
}

TEST(PlanLabels, NoLabelOverlapsAnotherOrAWall) {
  struct Case {
    const char* what;
    std::vector<plan_fixture::Run> runs;
    bool paper;
    bool all = true;  // every length and every area finds a place
    double minText = 0.0;
  };
  std::vector<plan_fixture::Run> block;  // 12 x 12 rooms: too dense for a small image
  for (int i = 0; i < 144; ++i) block.push_back(plan_fixture::RoomWithDoorWindowRailing(i, 4.4f * (i % 12), 3.4f * (i / 12)));
  const std::vector<Case> cases{
      {"closet of short pieces", {Closet()}, false},
      {"closet on paper", {Closet()}, true},
      {"closet beside a room", {plan_fixture::RoomWithDoorWindowRailing(0), Closet(1, 4.6f, 0.0f)}, false},
      {"three rooms on paper",
       {plan_fixture::RoomWithDoorWindowRailing(0), Closet(1, 4.6f, 0.0f), plan_fixture::LShapedRoom(2, 6.2f, 0.0f)},
       true},
      {"a block too dense for its labels", block, false, false},
      // The reference phone's 12 points on an image of its UI's pixels.
      {"two rooms with readable text", {plan_fixture::RoomWithDoorWindowRailing(0), plan_fixture::LShapedRoom(1, 5.0f)},
       false, true, 36.0},
  };
  for (const Case& c : cases) {
    const Drawn drawn = Draw(c.runs, c.paper, 720, 1280, c.minText);
    if (c.all) {
      EXPECT_EQ(TextsShown(drawn.labels), TextsOf(c.runs)) << c.what << ": every length and every area";
    } else {
      // Far too dense: the table's last line counts the labels neither drawn nor numbered.
      const bool counted = std::any_of(drawn.labels.begin(), drawn.labels.end(), [](const PlacedLabel& l) {
        return l.kind == PlacedLabel::Kind::TableRow && l.text.find("未能标注") != std::string::npos;
      });
      EXPECT_TRUE(counted) << c.what;
      EXPECT_GT(drawn.labels.size(), 0u) << c.what;
    }
    const layout2d::PageRect page{0, 0, drawn.page.width, drawn.page.height};
    for (size_t i = 0; i < drawn.labels.size(); ++i) {
      const PlacedLabel& a = drawn.labels[i];
      for (const Vec2& p : a.box)
        EXPECT_TRUE(p.x >= page.x && p.y >= page.y && p.x <= page.right() && p.y <= page.bottom())
            << c.what << ": " << a.text << " off the page";
      for (size_t j = i + 1; j < drawn.labels.size(); ++j)
        EXPECT_FALSE(LabelSpace::Overlap(a.box, drawn.labels[j].box))
            << c.what << ": " << a.text << " over " << drawn.labels[j].text;
      for (size_t w = 0; w < drawn.walls.size(); ++w)
        EXPECT_FALSE(LabelSpace::Overlap(a.box, drawn.walls[w])) << c.what << ": " << a.text << " over wall " << w;
    }
  }
}

// A label's text height: its box across the way it is written (LabelSpace::Box).
double TextHeight(const PlacedLabel& label) {
  const Vec2 across = label.box[3] - label.box[0];
  return std::hypot(across.x, across.y);
}

TEST(PlanLabels, NoLabelIsSmallerThanTheImagesLeastText) {
  struct Case {
    int width, height;
    double minText;  // image pixels
  };
  // A phone's plan view in its UI's pixels, a small and a large one, and a
  // floor beyond a tenth of the image, which is cut to that.
  const std::vector<Case> cases{{1080, 1560, 36.0}, {540, 780, 30.0}, {1440, 2400, 48.0}, {400, 600, 80.0}};
  for (const Case& c : cases) {
    const Drawn drawn = Draw({plan_fixture::RoomWithDoorWindowRailing(0), Closet(1, 4.6f, 0.0f)}, false, c.width,
                             c.height, c.minText);
    ASSERT_FALSE(drawn.labels.empty());
    const double least = std::min(c.minText, std::min(c.width, c.height) / 10.0);
    for (const PlacedLabel& label : drawn.labels)
      EXPECT_GE(TextHeight(label), least) << c.width << " x " << c.height << ": " << label.text;
  }
  // Without a floor the same plan on the phone's image has smaller labels:
  // the floor is what lifts them.
  const Drawn plain = Draw({plan_fixture::RoomWithDoorWindowRailing(0), Closet(1, 4.6f, 0.0f)}, false, 1080, 1560);
  double smallest = 1e9;
  for (const PlacedLabel& label : plain.labels) smallest = std::min(smallest, TextHeight(label));
  EXPECT_LT(smallest, 36.0);
}

TEST(PlanLabels, ALabelTooLongForItsSegmentMovesOutWithALeader) {
  // At a phone's scale "0.10 m" is wider than a 0.1 m segment; "0.80 m" fits beside 0.8 m.
  const Drawn drawn = Draw({Closet()}, false, 540, 960);
  int moved = 0;
  for (const PlacedLabel& label : drawn.labels) {
    if (label.text == "0.10 m") {
      EXPECT_TRUE(label.leader);
    }
    if (label.text == "0.80 m") {
      EXPECT_FALSE(label.leader);
    }
    moved += label.leader;
  }
  EXPECT_GE(moved, 3);
}

TEST(PlanRun, TheAreaLabelSitsAtTheRoomsVisualCentre) {
  // The point farthest from every wall, where the centroid would crowd a
  // wall (L) or fall outside (U). Radius: that point's distance to the walls.
  struct Case {
    const char* what;
    std::vector<Vec2> ring;
    double radius;
  };
  const std::vector<Case> cases{
      {"rectangle", {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, 1.5},
      {"L", {{0, 0}, {0, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 0}}, 1.1716},
      {"U", {{0, 0}, {6, 0}, {6, 4}, {5, 4}, {5, 1}, {1, 1}, {1, 4}, {0, 4}}, 0.5858},
      {"thin corridor with a hall", {{0, 0}, {8, 0}, {8, 0.3}, {3, 0.3}, {3, 2}, {1, 2}, {1, 0.3}, {0, 0.3}}, 1.0},
  };
  for (const Case& c : cases) {
    std::vector<layout2d::PlanPoint> points;
    for (Vec2 p : c.ring) points.push_back({"墙", p.x, p.y, 0});
    points.push_back(points.front());
    const Vec2 at = PlanRun::Split(points).front().AreaLabelPoint();
    EXPECT_GT(PlanRun::SignedDistance(c.ring, at), c.radius - 0.02) << c.what << " at " << at.x << ", " << at.y;
  }
}


// A realistic flat of twelve rooms a wall apart, with doors beside corners,
// on a phone, a small phone, a wide image and paper: every segment's length
// and every room's area is on the page (beside its line, moved with a leader,
// or numbered and listed), no two texts overlap, no text lies on a wall, no
// leader crosses a text, and no dimension line runs through a neighbouring
// room's floor.
TEST(PlanLabels, ATwelveRoomFlatShowsEveryLengthWithoutOverlapsOrCrossedLeaders) {
  const std::vector<plan_fixture::Run> flat = plan_fixture::TwelveRoomFlat();
  const std::multiset<std::string> expected = TextsOf(flat);
  std::vector<std::vector<Vec2>> floors;
  for (const auto& run : flat) floors.push_back(PlanRun::Split(run.Points()).front().points());
  struct Page {
    const char* what;
    bool paper;
    int width, height;
  };
  for (const Page& page : {Page{"phone", false, 1080, 1920}, Page{"small phone", false, 540, 960},
                           Page{"wide image", false, 1600, 900}, Page{"paper", true, 0, 0}}) {
    const Drawn drawn = page.paper ? Draw(flat, true) : Draw(flat, false, page.width, page.height);
    std::multiset<std::string> shown = TextsShown(drawn.labels);
    std::vector<std::string> missing;
    std::set_difference(expected.begin(), expected.end(), shown.begin(), shown.end(), std::back_inserter(missing));
    EXPECT_EQ(shown, expected) << page.what << ": missing " << testing::PrintToString(missing);

    PlanDrawing d;
    d.Init(page.paper ? 720 : page.width, page.paper ? 1280 : page.height, -30.0f);
    for (const auto& run : flat)
      for (const auto& p : run.Points()) d.AddPoint(p.name, static_cast<float>(p.x), static_cast<float>(p.y), p.groupID);
    const layout2d::PageFit fit = d.FitOn(drawn.page);
    int moved = 0;
    for (size_t i = 0; i < drawn.labels.size(); ++i) {
      const PlacedLabel& a = drawn.labels[i];
      EXPECT_EQ(a.text.find("未能标注"), std::string::npos) << page.what << ": nothing is left out";
      for (size_t j = 0; j < drawn.labels.size(); ++j) {
        if (j == i) continue;
        if (j > i) {
          EXPECT_FALSE(LabelSpace::Overlap(a.box, drawn.labels[j].box))
              << page.what << ": " << a.text << " over " << drawn.labels[j].text;
        }
        if (a.leader) {
          EXPECT_FALSE(LabelSpace::Overlap(a.leaderLine, drawn.labels[j].box))
              << page.what << ": the leader of " << a.text << " crosses " << drawn.labels[j].text;
        }
      }
      for (size_t w = 0; w < drawn.walls.size(); ++w) {
        EXPECT_FALSE(LabelSpace::Overlap(a.box, drawn.walls[w])) << page.what << ": " << a.text << " over wall " << w;
      }
      moved += a.leader;
      if (a.kind != PlacedLabel::Kind::Length) continue;
      const Vec2 at = fit.ToPlan(a.anchor);
      for (size_t r = 0; r < floors.size(); ++r)
        if (static_cast<int>(r) != a.group)
          EXPECT_LT(PlanRun::SignedDistance(floors[r], at), 0.01)
              << page.what << ": the dimension line of " << a.text << " (room " << a.group << ") runs through room " << r;
    }
    EXPECT_GT(moved, 0) << page.what << ": short pieces beside doors move out with leaders";
  }
}

// A wide image gives the plan its width: the title block stands beside the
// plan, its cells stacked, and the flat is drawn far larger than below a
// title block along the bottom.
TEST(PlanStyle, AWideImageGivesThePlanItsWidth) {
  PlanDrawing d;
  d.Init(1600, 900, 0.0f);
  for (const auto& run : plan_fixture::TwelveRoomFlat())
    for (const auto& p : run.Points()) d.AddPoint(p.name, static_cast<float>(p.x), static_cast<float>(p.y), p.groupID);
  const PlanPage page = d.ImagePage();
  const layout2d::PlanStyle style = d.StyleOn(page);
  EXPECT_GT(style.title.h, style.title.w) << "the title block stands beside the plan";
  const layout2d::PlanBounds b = d.WallBounds();
  const double drawnWidth = (b.maxX - b.minX) * d.FitOn(page).scale();
  EXPECT_GT(drawnWidth, 0.55 * page.width);
  const layout2d::PlanStyle below(page.width, page.height, page.unit, false);
  EXPECT_GT(d.FitOn(page).scale(), 1.3 * layout2d::PageFit(b, below.planArea).scale());
  // A tall phone keeps the title block along the bottom.
  d.Init(1080, 1920, 0.0f);
  EXPECT_LT(d.StyleOn(d.ImagePage()).title.h, d.StyleOn(d.ImagePage()).title.w);
}
