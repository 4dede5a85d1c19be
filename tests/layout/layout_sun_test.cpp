// The sun path of the 3D view: sixty positions of today at the layout's
// place, the 0.15 s step with its clock label, the sunlight button, and the
// step's end with the screen.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "LayoutScreenFixture.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "geo/CelestialCoordinates.h"
#include "ui/Image.h"
#include "ui/Text.h"

using engine::GameObject;
using engine::Vector3;
using namespace std::chrono;

namespace {

constexpr float kLongitude = 114.40957f;
constexpr float kLatitude = 30.460993f;

class SunPath : public layouttest::LayoutScreen {
 protected:
  // A 4 x 3 room: diagonal 5, so the sun runs at 15 m from the centre.
  void BuildRoom() {
    OpenScreen();
    builder->Set(kLongitude, kLatitude);
    AddRun("墙", {{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}, {0, 0, 0}});
    screen->On3D();
    ASSERT_TRUE(builder->bDraw);
  }
  std::string Clock() const { return builder->sunShineAnalyzeText->text; }
  GameObject* Button() const { return root->transform()->Find("Layout3D/SunShineAnalyzeButton")->gameObject(); }
};

TEST_F(SunPath, SixtyPositionsOfTodayEveryQuarterHourFromFive) {
  BuildRoom();
  // 05:00 in Wuhan on 2019-06-21 is 21:00 UTC the day before.
  const sys_seconds first = sys_days{year{2019} / 6 / 20} + hours{21};
  for (int i = 0; i < LayoutDraw3D::kSunPositions; ++i) {
    const Vector3 want = CelestialCoordinates::CalcSunPosition(kLongitude, kLatitude, 15.0f, first + minutes{15 * i});
    EXPECT_EQ(builder->sunPos[static_cast<size_t>(i)], want) << i;
    const float r = builder->sunPos[static_cast<size_t>(i)].magnitude();
    EXPECT_GT(r, 0.98f * 15.0f) << i;
    EXPECT_LT(r, 1.02f * 15.0f) << i;
  }
  // Before sunrise (about 05:20) and after sunset (about 19:25) the sun is
  // under the horizon; around 12:15 it stands high in the south (+z).
  EXPECT_LT(builder->sunPos[0].y, 0.0f);
  EXPECT_LT(builder->sunPos[59].y, 0.0f);
  const Vector3 noon = builder->sunPos[29];
  EXPECT_GT(noon.y / noon.magnitude(), std::sin(75.0f * 3.14159265f / 180.0f));
  EXPECT_GT(noon.z, 0.0f);
  // The sun starts at the first position (in the stage's frame), shining at the centre.
  EXPECT_EQ(builder->sun->transform()->localPosition(), LayoutDraw3D::SunInStage(builder->sunPos[0]));
  const Vector3 forward = builder->sun->transform()->localRotation() * Vector3{0, 0, 1};
  const Vector3 toCentre = (-LayoutDraw3D::SunInStage(builder->sunPos[0])).normalized();
  EXPECT_NEAR(Vector3::Dot(forward, toCentre), 1.0f, 1e-5f);
}

// On a daylight-saving day each local time takes the offset valid then,
// not the offset of the moment the model is built.
TEST_F(SunPath, EachLocalTimeUsesItsOwnZoneOffset) {
  ASSERT_TRUE(device::LocalClock::SetFixedZone("Europe/Berlin"));
  // 01:30 CET on 2021-03-28; at 02:00 the clocks go to summer time.
  device::LocalClock::SetFixedNow(sys_days{year{2021} / 3 / 28} + minutes{30});
  BuildRoom();
  const sys_seconds five = sys_days{year{2021} / 3 / 28} + hours{3};  // 05:00 CEST
  EXPECT_EQ(builder->sunPos[0], CelestialCoordinates::CalcSunPosition(kLongitude, kLatitude, 15.0f, five));
  EXPECT_EQ(builder->sunPos[59],
            CelestialCoordinates::CalcSunPosition(kLongitude, kLatitude, 15.0f, five + minutes{59 * 15}));
}

TEST_F(SunPath, ClockLabelCyclesThroughTheDay) {
  BuildRoom();
  for (int i = 0; i <= LayoutDraw3D::kSunPositions; ++i) {
    builder->SunLightMonitor();
    char want[8];
    std::snprintf(want, sizeof want, "%02d:%02d", 5 + (i % 60) / 4, 15 * (i % 4));
    ASSERT_EQ(Clock(), want) << i;
    EXPECT_EQ(builder->sun->transform()->localPosition(),
              LayoutDraw3D::SunInStage(builder->sunPos[static_cast<size_t>(i % 60)]))
        << i;
  }
  EXPECT_EQ(Clock(), "05:00");  // after 19:45 the day starts again
  EXPECT_EQ(builder->sunPosIndex, 1);
}

TEST_F(SunPath, StepsEveryFifteenHundredthsOfASecond) {
  BuildRoom();
  rt.RunFor(1.52f);  // the first step at once, then ten more
  EXPECT_EQ(builder->sunPosIndex, 11);
  EXPECT_EQ(Clock(), "07:30");
  rt.RunFor(9.0f);  // a whole day later the same place again
  EXPECT_EQ(builder->sunPosIndex, 11);
}

TEST_F(SunPath, ButtonTogglesBetweenSunAndEnvironmentLights) {
  BuildRoom();
  rt.RunFrames(1);
  struct State {
    bool sun, clock, env;
    const engine::Sprite* icon;
  };
  auto now = [&] {
    return State{builder->sun->activeSelf(), builder->sunShineAnalyzeText->gameObject()->activeSelf(),
                 builder->envLights->activeSelf(), builder->sunShineAnalyzeImage->sprite.get()};
  };
  const auto on = engine::Resources::LoadSprite(LayoutDraw3D::kSunOnIcon);
  const auto off = engine::Resources::LoadSprite(LayoutDraw3D::kSunOffIcon);
  ASSERT_TRUE(on && off);
  const State before = now();
  EXPECT_TRUE(before.sun && before.clock && !before.env);
  EXPECT_EQ(before.icon, on.get());

  Tap(Button());
  const State hidden = now();
  EXPECT_FALSE(hidden.sun);
  EXPECT_FALSE(hidden.clock);
  EXPECT_TRUE(hidden.env);
  EXPECT_EQ(hidden.icon, off.get());
  // The step goes on while the sun is hidden.
  const int index = builder->sunPosIndex;
  rt.RunFor(0.5f);
  EXPECT_NE(builder->sunPosIndex, index);

  Tap(Button());
  const State again = now();
  EXPECT_EQ(again.sun, before.sun);
  EXPECT_EQ(again.clock, before.clock);
  EXPECT_EQ(again.env, before.env);
  EXPECT_EQ(again.icon, before.icon);
}

TEST_F(SunPath, StepEndsWithTheScreen) {
  BuildRoom();
  rt.RunFrames(2);
  LayoutDraw3D* gone = builder;
  ASSERT_TRUE(rt.HasDelayedCall(gone, "SunLightMonitor"));
  Tap(root->transform()->Find("BackButton")->gameObject());
  EXPECT_FALSE(rt.HasDelayedCall(gone, "SunLightMonitor"));
  EXPECT_EQ(rt.Find("Layout"), nullptr);
  rt.RunFor(1.0f);  // no step may run on the destroyed builder
}

// The engine cancels a component's calls when its object is hidden, so
// going to the 2D view stops the step; back in 3D it runs on.
TEST_F(SunPath, StepResumesWhenTheThreeDViewIsShownAgain) {
  BuildRoom();
  rt.RunFor(0.5f);
  screen->On2D();
  EXPECT_FALSE(builder->IsInvoking("SunLightMonitor"));
  screen->On3D();
  EXPECT_TRUE(builder->IsInvoking("SunLightMonitor"));
  const int index = builder->sunPosIndex;
  rt.RunFor(0.5f);
  EXPECT_NE(builder->sunPosIndex, index);
}

}  // namespace

// A layout from another phone may hold any numbers for its place: the room
// is still built and shown, without a sun, and the sunlight button and the
// step leave it so.
class SunPathNowhere : public SunPath, public testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(SunPathNowhere, ShowsTheRoomWithoutASun) {
  OpenScreen();
  builder->Set(GetParam().first, GetParam().second);
  AddRun("墙", {{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}, {0, 0, 0}});
  engine::Log::ClearLines();
  screen->On3D();  // returns: no loop over the sidereal time
  ASSERT_TRUE(builder->bDraw);
  EXPECT_EQ(ModelChildren("地板").size(), 1u);  // the room is built
  rt.RunFor(0.5f);
  EXPECT_FALSE(builder->sun->activeSelf());
  EXPECT_FALSE(builder->sunShineAnalyzeText->gameObject()->activeSelf());
  EXPECT_TRUE(builder->envLights->activeSelf());
  Tap(Button());
  rt.RunFor(0.5f);
  EXPECT_FALSE(builder->sun->activeSelf());
  EXPECT_EQ(builder->sunPosIndex, 0);
  // Said once, in one line, however long the screen stays open.
  int said = 0;
  for (const engine::LogLine& line : engine::Log::Lines())
    if (line.text.find("is not a place on Earth") != std::string::npos) {
      ++said;
      EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
    }
  EXPECT_EQ(said, 1);
}

INSTANTIATE_TEST_SUITE_P(Places, SunPathNowhere,
                         testing::Values(std::pair{1e30f, kLatitude}, std::pair{INFINITY, kLatitude},
                                         std::pair{NAN, kLatitude}, std::pair{kLongitude, 91.0f},
                                         std::pair{-180.5f, kLatitude}));
