// Sunlight hours of windows against figures that do not come from the
// analysis itself: the sun's geometry on the standard days at 30 N, and an
// L-shaped room whose east wing shades the window in its inner corner.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "LayoutBuilder.h"
#include "quantities/LayoutQuantities.h"
#include "quantities/Report.h"
#include "quantities/ReportJson.h"
#include "quantities/ReportMarkdown.h"
#include "quantities/SunlightAnalysis.h"
#include "quantities/SunlightTable.h"
#include "quantities/TextFormat.h"

using namespace quantities;
using quantities_test::LayoutBuilder;

namespace {

constexpr double kLatitude = 30.0;
constexpr double kLongitude = 114.4;

// A 4 x 3 room measured counter-clockwise (x right, z up), with `tool`
// across the middle of its wall at z = 0, whose outward side is -z.
LayoutBuilder RoomWithSouthWall(const char* tool) {
  LayoutBuilder b;
  b.Add("墙", {0, 0}, {1.25f, 0}).Add(tool, {1.25f, 0}, {2.75f, 0}).Add("墙", {2.75f, 0}, {4, 0});
  b.Add("墙", {4, 0}, {4, 3}).Add("墙", {4, 3}, {0, 3}).Add("墙", {0, 3}, {0, 0});
  return b;
}

SunlightResult Analyse(const LayoutBuilder& b, double northAngle, int year = 2026) {
  const WallDimensions walls = WallDimensions::OfModel();
  const auto rooms = LayoutQuantities::Compute(b.lines(), walls);
  return SunlightAnalysis::Analyse(rooms, walls, {kLatitude, kLongitude, northAngle},
                                   {SunlightDay::Dahan(year, 3.0), SunlightDay::Dongzhi(year)});
}

// Hour angle (degrees, negative before noon) at which the sun, at
// declination `delta`, stands at `azimuthFromSouth` degrees (east negative),
// by bisection on the textbook relation.
double HourAngleAtAzimuth(double azimuthFromSouth, double delta, double phi) {
  const double d = delta * std::numbers::pi / 180, p = phi * std::numbers::pi / 180;
  auto azimuth = [&](double h) {
    const double hr = h * std::numbers::pi / 180;
    return std::atan2(std::sin(hr), std::cos(hr) * std::sin(p) - std::tan(d) * std::cos(p)) * 180 / std::numbers::pi;
  };
  double lo = -90, hi = 0;
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2;
    (azimuth(mid) < azimuthFromSouth ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

}  // namespace

// The same window turned to the four compass points by the north angle: the
// whole 大寒 band facing south, the morning facing east (until the sun
// crosses the meridian at apparent noon), the afternoon facing west, no
// sun facing north. The 冬至 band 09:00-15:00 likewise.
TEST(Sunlight, FacingDecidesTheHoursAt30North) {
  struct Case {
    double northAngle;
    double facing;
    const char* dahan[3];    // hours, first, last
    const char* dongzhi[3];
    bool dahanPass;
  };
  const Case cases[] = {
      {0, 180, {"8.00", "08:00", "16:00"}, {"6.00", "09:00", "15:00"}, true},
      {90, 90, {"4.00", "08:00", "12:00"}, {"3.00", "09:00", "12:00"}, true},
      {-90, 270, {"4.00", "12:00", "16:00"}, {"3.00", "12:00", "15:00"}, true},
      {180, 0, {"0.00", "", ""}, {"0.00", "", ""}, false},
  };
  for (const Case& c : cases) {
    const SunlightResult r = Analyse(RoomWithSouthWall("窗"), c.northAngle);
    ASSERT_EQ(r.windows.size(), 1u);
    const WindowSun& w = r.windows[0];
    EXPECT_NEAR(std::remainder(w.facing - c.facing, 360.0), 0.0, 1e-3) << c.northAngle;
    const DaySun& dahan = w.days[0];
    const DaySun& dongzhi = w.days[1];
    EXPECT_EQ(TextFormat::Fixed(dahan.hours(), 2), c.dahan[0]) << "facing " << c.facing;
    EXPECT_EQ(TextFormat::Clock(dahan.firstMinute), c.dahan[1]) << "facing " << c.facing;
    EXPECT_EQ(TextFormat::Clock(dahan.lastMinute), c.dahan[2]) << "facing " << c.facing;
    EXPECT_EQ(TextFormat::Fixed(dongzhi.hours(), 2), c.dongzhi[0]) << "facing " << c.facing;
    EXPECT_EQ(TextFormat::Clock(dongzhi.firstMinute), c.dongzhi[1]) << "facing " << c.facing;
    EXPECT_EQ(TextFormat::Clock(dongzhi.lastMinute), c.dongzhi[2]) << "facing " << c.facing;
    EXPECT_EQ(dahan.pass, c.dahanPass) << "facing " << c.facing;
    EXPECT_EQ(dongzhi.pass, c.dahanPass) << "facing " << c.facing;
    ASSERT_EQ(r.rooms.size(), 1u);
    EXPECT_EQ(r.rooms[0].days[0].minutes, dahan.minutes);
  }
}

// Windows, French windows and glazed doors get sunlight; opaque doors, door
// openings and windows of open runs do not.
TEST(Sunlight, OnlyGlazedOpeningsOfClosedRunsCount) {
  struct Case {
    const char* tool;
    bool counted;
  };
  for (const Case c : {Case{"窗", true}, Case{"落地窗", true}, Case{"玻璃推拉门", true}, Case{"玻璃单开门", true},
                       Case{"单开门", false}, Case{"门洞", false}, Case{"玻璃隔断墙", false}}) {
    EXPECT_EQ(Analyse(RoomWithSouthWall(c.tool), 0).windows.size(), c.counted ? 1u : 0u) << c.tool;
  }
  LayoutBuilder open;
  open.Run({{0, 0}, {4, 0}, {4, 3}}, false, {"窗", "墙"});
  const SunlightResult r = Analyse(open, 0);
  EXPECT_TRUE(r.windows.empty());
  EXPECT_TRUE(r.rooms.empty());
}

// An L-shaped room: main part x 0..6, z 0..4, a wing x 4..6 reaching 1 m
// further south. A 2 m south window ends 0.5 m before the inner corner
// (4, 0). The walls stand outside the measured line, so the window's outer
// face is at z = -0.2, and the wing's wall stands at x = 3.8..4 down to its
// mitred outer corner at z = -1.2. The sample nearest the wing (x = 3.3,
// just outside the face) sees past that corner once the sun is less than
// atan(0.5 / 0.999) east of south; from then on to 16:00 all samples have
// sun. The wall height does not matter here: the rays meet the wing within
// a few metres, rising less than the 1.8 m from sill to wall top.
TEST(Sunlight, AnLShapedRoomShadesItsInnerCornerWindow) {
  LayoutBuilder l;
  l.Add("墙", {0, 0}, {1.5f, 0}).Add("窗", {1.5f, 0}, {3.5f, 0}).Add("墙", {3.5f, 0}, {4, 0});
  l.Add("墙", {4, 0}, {4, -1}).Add("墙", {4, -1}, {6, -1});
  l.Add("墙", {6, -1}, {6, 4}).Add("墙", {6, 4}, {0, 4}).Add("墙", {0, 4}, {0, 0});
  const SunlightResult shaded = Analyse(l, 0);
  ASSERT_EQ(shaded.windows.size(), 1u);
  const DaySun& dahan = shaded.windows[0].days[0];

  // Declination on 大寒 from its definition (apparent longitude 300).
  const double delta = std::asin(std::sin(23.436 * std::numbers::pi / 180) * std::sin(300 * std::numbers::pi / 180)) *
                       180 / std::numbers::pi;
  const double clearAzimuth = -std::atan(0.5 / 0.999) * 180 / std::numbers::pi;
  const double expectedFirst = 720.0 + HourAngleAtAzimuth(clearAzimuth, delta, kLatitude) * 4.0;  // minutes
  EXPECT_NEAR(dahan.firstMinute, expectedFirst, 2.0);
  EXPECT_EQ(TextFormat::Clock(dahan.lastMinute), "16:00");
  EXPECT_NEAR(dahan.minutes, 960.0 - expectedFirst, 2.0);

  // The same window in a plain room keeps the whole band.
  LayoutBuilder plain;
  plain.Run({{0, 0}, {2, 0}, {4, 0}, {6, 0}, {6, 4}, {0, 4}}, true, {"墙", "窗", "墙"});
  EXPECT_EQ(Analyse(plain, 0).windows[0].days[0].minutes, 480);
}

// A room's total counts a minute when any of its windows has sun: an east
// and a west window together cover the whole band.
TEST(Sunlight, RoomTotalIsTheUnionOfItsWindows) {
  LayoutBuilder b;
  b.Add("墙", {0, 0}, {4, 0}).Add("墙", {4, 0}, {4, 1}).Add("窗", {4, 1}, {4, 2}).Add("墙", {4, 2}, {4, 3});
  b.Add("墙", {4, 3}, {0, 3}).Add("墙", {0, 3}, {0, 2}).Add("窗", {0, 2}, {0, 1}).Add("墙", {0, 1}, {0, 0});
  const SunlightResult r = Analyse(b, 0);
  ASSERT_EQ(r.windows.size(), 2u);
  EXPECT_NEAR(r.windows[0].facing, 90.0, 1e-6);
  EXPECT_NEAR(r.windows[1].facing, 270.0, 1e-6);
  EXPECT_EQ(r.windows[0].window, 1);
  EXPECT_EQ(r.windows[1].window, 2);
  ASSERT_EQ(r.rooms.size(), 1u);
  EXPECT_EQ(r.rooms[0].windows, 2);
  EXPECT_EQ(r.rooms[0].days[0].minutes, 480);
  EXPECT_EQ(r.rooms[0].days[0].pass, true);
}

// A free-standing wall 1.5 m in front of a south window hides the sun around
// noon and gives it back: two spells, 08:00 to the shade and from it to
// 16:00, the shade centred on apparent noon as the layout is symmetric. Each
// format lists both spells, not one 08:00-16:00 that would claim the shade.
TEST(Sunlight, EverySpellOfSunIsKept) {
  LayoutBuilder b = RoomWithSouthWall("窗");
  b.NextGroup().Add("墙", {1.5f, -1.5f}, {2.5f, -1.5f});
  const SunlightResult r = Analyse(b, 0);
  ASSERT_EQ(r.windows.size(), 1u);
  const DaySun& dahan = r.windows[0].days[0];
  ASSERT_EQ(dahan.spans.size(), 2u) << SunlightTable::Spans(dahan, "-", " ");
  EXPECT_EQ(dahan.spans.front().first, 8 * 60);
  EXPECT_EQ(dahan.spans.back().end, 16 * 60);
  const int shadeFrom = dahan.spans[0].end, shadeTo = dahan.spans[1].first;
  EXPECT_GT(shadeTo - shadeFrom, 20);
  EXPECT_NEAR((shadeFrom + shadeTo) / 2.0, 12 * 60, 1.5);
  EXPECT_EQ(dahan.minutes, (dahan.spans[0].end - dahan.spans[0].first) + (dahan.spans[1].end - dahan.spans[1].first));
  ASSERT_EQ(r.rooms.size(), 1u);
  EXPECT_EQ(r.rooms[0].days[0].spans, dahan.spans);

  // The same spells in the CSV, the JSON and the Markdown.
  const std::string first = TextFormat::Clock(shadeFrom), second = TextFormat::Clock(shadeTo);
  Header header;
  header.name = "样板间";
  header.latitude = static_cast<float>(kLatitude);
  header.longitude = static_cast<float>(kLongitude);
  header.dateTime = "2026-03-01 10:00:00";
  const Report report = Report::Build(header, b.lines(), {});
  const std::string csv = SunlightTable::Csv(report);
  EXPECT_NE(csv.find(",08:00-" + first + " " + second + "-16:00,样板间\n"), std::string::npos) << csv;
  const std::string markdown = ReportMarkdown::Write(report);
  EXPECT_NE(markdown.find("08:00–" + first + ", " + second + "–16:00"), std::string::npos) << markdown;
  const nlohmann::json json = nlohmann::json::parse(ReportJson::Write(report));
  const nlohmann::json expected = nlohmann::json::parse(R"([{"from":"08:00","to":")" + first + R"("},{"from":")" +
                                                        second + R"(","to":"16:00"}])");
  bool found = false;
  for (const auto& room : json["rooms"])
    if (room.contains("sunlight"))
      for (const auto& window : room["sunlight"]["windows"]) found = found || window["days"][0]["spans"] == expected;
  EXPECT_TRUE(found) << json.dump(1);
}

// The outward normals of a whole room at once (the plan and the DXF draw
// every segment's inside and outside from them) are those of one segment at
// a time, bit for bit, on rings plain and odd.
TEST(OutwardNormals, AreTheOneAtATimeNormalsOfEverySegment) {
  using quantities_test::Corner;
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Corner> circle, star;
  for (int i = 0; i < 997; ++i) {
    const float a = 6.2831853f * i / 997;
    circle.push_back({50 * std::cos(a), 50 * std::sin(a)});
  }
  for (int i = 0; i < 101; ++i) {  // long edges across the whole ring
    const float a = 6.2831853f * (i * 50 % 101) / 101;
    star.push_back({10 * std::cos(a), 10 * std::sin(a)});
  }
  const std::vector<std::vector<Corner>> rings{
      {{0, 0}, {4, 0}, {4, 3}, {0, 3}},                       // a room
      {{0, 3}, {4, 3}, {4, 0}, {0, 0}},                       // the other way round
      {{0, 0}, {4, 0}, {4, 3}, {2, 3}, {2, 1}, {2, 3}, {0, 3}},  // a stub inside
      {{0, 0}, {4, 4}, {4, 0}, {0, 4}},                       // a bow tie
      {{0, 0}, {5, 0}, {5, 0}, {5, 2}, {0, 2}},               // a zero-length segment
      {{0, 0}, {1e30f, 0}, {1e30f, 1}, {0, 1}},               // huge
      {{0, 0}, {inf, 0}, {inf, 1}, {0, 1}},                   // not finite
      {{0, 0}, {2, nan}, {2, 2}, {0, 2}},
      circle,
      star,
  };
  for (size_t r = 0; r < rings.size(); ++r) {
    quantities_test::LayoutBuilder b;
    b.Run(rings[r], true);
    const auto rooms = quantities::LayoutQuantities::Compute(b.lines(), quantities::WallDimensions::OfModel());
    for (const quantities::RoomQuantities& room : rooms) {
      if (!room.closed) continue;
      const std::vector<quantities::PlanXZ> all = quantities::SunlightAnalysis::OutwardNormals(room);
      ASSERT_EQ(all.size(), room.segments.size());
      for (size_t i = 0; i < all.size(); ++i) {
        const quantities::PlanXZ one = quantities::SunlightAnalysis::OutwardNormal(room, i);
        EXPECT_EQ(std::memcmp(&one, &all[i], sizeof one), 0) << "ring " << r << " segment " << i;
      }
    }
  }
}
