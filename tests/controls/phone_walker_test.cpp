/*
 * Checks how held keys and mouse movement change a walker's position, heading and tilt. A test
 * builds the walker from a pose, sets keys with SetHeld or passes pixels to Look, and then calls
 * Advance with the seconds of a frame; its result tells whether anything changed. Place replaces
 * the pose at any time, and pose() gives back one made of position, heading and tilt without roll.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Mathf.h"

#include "controls/PhoneWalker.h"
#include "support/VectorAsserts.h"

using controls::Control;
using controls::PhoneWalker;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Angles are in degrees; a positive tilt looks down, a negative one up.
tracking::Pose Facing(float heading, float tilt = 0.0f) {
  return {{0, 1.4f, 0}, Quaternion::Euler(tilt, heading, 0)};
}

}  // namespace

// Each held key for one second, from a phone at (0, 1.4, 0) with the given
// heading and tilt: where it ends up (left-handed axes, y up, heading
// clockwise from +z seen from above).
TEST(PhoneWalker, HeldKeysMoveAtWalkingSpeedAlongTheHeading) {
  struct Case {
    const char* what;
    float heading, tilt;
    Control key;
    Vector3 position;
    float endHeading, endTilt;
  };
  // Keys are held for one second in total, so a speed per second is also the expected distance or
  // angle.
  const float walk = PhoneWalker::kWalkSpeed;
  // Turning left from 0 is reported as 360 minus the turn, not as a negative heading. The row
  // starting at tilt -50 reaches its limit only if kTiltSpeed is at least kMaxTilt - 50, so a
  // change to either constant can break it.
  const Case cases[] = {
      {"forward along +z", 0, 0, Control::WalkForward, {0, 1.4f, walk}, 0, 0},
      {"forward when facing +x", 90, 0, Control::WalkForward, {walk, 1.4f, 0}, 90, 0},
      {"back", 0, 0, Control::WalkBack, {0, 1.4f, -walk}, 0, 0},
      {"right of +z is +x", 0, 0, Control::StepRight, {walk, 1.4f, 0}, 0, 0},
      {"right of +x is -z", 90, 0, Control::StepRight, {0, 1.4f, -walk}, 90, 0},
      {"left", 0, 0, Control::StepLeft, {-walk, 1.4f, 0}, 0, 0},
      {"forward stays level looking at the floor", 0, 60, Control::WalkForward, {0, 1.4f, walk}, 0, 60},
      {"up", 0, 0, Control::Raise, {0, 1.4f + PhoneWalker::kClimbSpeed, 0}, 0, 0},
      {"down", 0, 0, Control::Lower, {0, 1.4f - PhoneWalker::kClimbSpeed, 0}, 0, 0},
      {"turn right", 0, 0, Control::TurnRight, {0, 1.4f, 0}, PhoneWalker::kTurnSpeed, 0},
      {"turn left wraps below 0", 0, 0, Control::TurnLeft, {0, 1.4f, 0}, 360 - PhoneWalker::kTurnSpeed, 0},
      {"tilt down", 0, 0, Control::TiltDown, {0, 1.4f, 0}, 0, PhoneWalker::kTiltSpeed},
      {"tilt up stops short of straight up", 0, -50, Control::TiltUp, {0, 1.4f, 0}, 0, -PhoneWalker::kMaxTilt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhoneWalker walker(Facing(c.heading, c.tilt));
    walker.SetHeld(c.key, true);
    // Sixty small steps instead of one let rounding errors add up, which the tolerances below
    // allow for. Advance has to report a change in each of them.
    for (int frame = 0; frame < 60; ++frame) EXPECT_TRUE(walker.Advance(1.0f / 60.0f));
    testing_support::ExpectNear(walker.position(), c.position, 1e-3f);
    EXPECT_NEAR(walker.heading(), c.endHeading, 1e-2f);
    EXPECT_NEAR(walker.tilt(), c.endTilt, 1e-2f);
  }
}

TEST(PhoneWalker, ReleasedKeysStopAndOppositeKeysCancel) {
  PhoneWalker walker(Facing(0));
  walker.SetHeld(Control::WalkForward, true);
  walker.SetHeld(Control::WalkBack, true);
  // Both keys are held for a full second, and the two steps add up to nothing.
  walker.Advance(1.0f);
  testing_support::ExpectNear(walker.position(), Vector3(0, 1.4f, 0), 1e-5f);
  walker.SetHeld(Control::WalkBack, false);
  walker.SetHeld(Control::WalkForward, false);
  EXPECT_FALSE(walker.moving());
  EXPECT_FALSE(walker.Advance(1.0f)) << "nothing held, nothing moves";
  // Keys that act once per press never hold the walker.
  walker.SetHeld(Control::Screenshot, true);
  walker.SetHeld(Control::BackKey, true);
  EXPECT_FALSE(walker.moving());
}

// The pose handed to the tracking service looks where heading and tilt say,
// and taking over a scenario's pose keeps its direction (the roll goes).
TEST(PhoneWalker, PoseAndTakeOverAgreeOnTheDirection) {
  PhoneWalker walker(Facing(0));
  walker.Place({{0.5f, 1.2f, -0.6f}, Quaternion::Euler(35, 10, 2)});
  EXPECT_NEAR(walker.heading(), 10.0f, 0.5f);
  EXPECT_NEAR(walker.tilt(), 35.0f, 0.5f);
  testing_support::ExpectNear(walker.position(), Vector3(0.5f, 1.2f, -0.6f), 1e-6f);

  const Vector3 forward = walker.pose().forward();
  const float h = 10.0f * engine::Mathf::Deg2Rad, t = 35.0f * engine::Mathf::Deg2Rad;
  // With heading 10 and tilt 35 this is about (0.14, -0.57, 0.81): mostly ahead, slightly to the
  // right and downwards.
  testing_support::ExpectNear(forward, Vector3(std::sin(h) * std::cos(t), -std::sin(t), std::cos(h) * std::cos(t)), 1e-2f);
  EXPECT_NEAR(walker.pose().right().y, 0.0f, 1e-5f) << "upright: no roll";

  // A heading above 180 has to come back as 250, not as -110.
  walker.Place({{}, Quaternion::Euler(0, 250, 0)});
  EXPECT_NEAR(walker.heading(), 250.0f, 1e-2f);
}

TEST(PhoneWalker, MouseLookTurnsAndTiltsByPixels) {
  PhoneWalker walker(Facing(350));
  walker.Look(100, -40);  // right and up
  EXPECT_TRUE(walker.Advance(0.0f)) << "a look is a change even in a frame of no time";
  // From 350 a turn of more than 10 degrees to the right passes 360, so the expected value is
  // wrapped as well.
  EXPECT_NEAR(walker.heading(), std::fmod(350 + 100 * PhoneWalker::kLookDegreesPerPixel, 360.0f), 1e-3f);
  EXPECT_NEAR(walker.tilt(), -40 * PhoneWalker::kLookDegreesPerPixel, 1e-3f);
  // One Advance uses up the look; without new input the next one reports no change.
  EXPECT_FALSE(walker.Advance(0.1f));
}

