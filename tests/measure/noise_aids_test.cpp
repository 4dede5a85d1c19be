/*
 * Checks the helpers that calm noisy measuring input: averaging of reticle hits and of compass
 * readings, snapping of a point onto walls, and levelling of a hit on a tilted plane. The two
 * averagers carry state from one Add to the next, so a new sequence needs a fresh object or a
 * Reset. Snap and LevelledHit are static and work only from their arguments, here planes made by
 * PlaneGeometry::Build.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ar/CompassAverage.h"
#include "engine/Quaternion.h"
#include "measure/ReticleSteadier.h"
#include "measure/WallCornerSnap.h"
#include "tracking/PlaneGeometry.h"
#include "tracking/TrackingNoise.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// The corners go up at a, across the top and down at b, so a and b are the wall's foot and the
// height is 2.6. A failed Build is reported but does not stop the test, because EXPECT_TRUE lets
// the helper return p anyway.
tracking::Plane Wall(const std::string& id, Vector3 a, Vector3 b) {
  tracking::Plane p;
  std::string problem;
  const bool ok = tracking::PlaneGeometry::Build(
      id, tracking::PlaneLabel::Wall, {a, a + Vector3{0, 2.6f, 0}, b + Vector3{0, 2.6f, 0}, b}, p, problem);
  EXPECT_TRUE(ok) << problem;
  return p;
}

const tracking::Pose kStill{{0, 1.4f, 0}, Quaternion::identity()};

}  // namespace

TEST(ReticleSteadier, HeldStillItAveragesTheJitterAwayAndIdenticalHitsStayExact) {
  ReticleSteadier steady;
  const Vector3 truth{1.2345f, 0.0f, -0.5f};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(steady.Add(truth, kStill), truth) << "no jitter, no change";

  // Without the reset the ten exact hits would stay in the average and make the jittered run look
  // better than it is.
  steady.Reset();
  tracking::TrackingNoise noise;
  noise.hitJitter = 0.015f;
  Vector3 last;
  for (int frame = 0; frame < ReticleSteadier::kWindow; ++frame) {
    // Even indexes feed x and odd ones z, so no draw is used twice: frame 5 takes 10 and 11.
    const Vector3 jitter{0.015f * static_cast<float>(tracking::TrackingNoise::Gaussian(2 * frame)), 0,
                         0.015f * static_cast<float>(tracking::TrackingNoise::Gaussian(2 * frame + 1))};
    last = steady.Add(truth + jitter, kStill);
  }
  // The mean of 90 draws spreads by about 0.015 / sqrt(90) = 0.0016 per axis, so the limit leaves
  // roughly three times that.
  EXPECT_LT(Vector3::Distance(last, truth), 0.005f) << "90 frames of 1.5 cm jitter average to a few mm";
}

TEST(ReticleSteadier, AMovingPhoneOrAFarHitStartsAgainAtOnce) {
  ReticleSteadier steady;
  for (int i = 0; i < 30; ++i) steady.Add({0, 0, 0}, kStill);
  tracking::Pose moved = kStill;
  moved.position.x += 0.01f;
  // Averaged in with the thirty hits at the origin, this one would give 0.3 / 31, about 0.01,
  // instead of 0.3.
  EXPECT_EQ(steady.Add({0.3f, 0, 0}, moved), (Vector3{0.3f, 0, 0})) << "follows the moving phone without lag";
  EXPECT_EQ(steady.samples(), 1);
  for (int i = 0; i < 10; ++i) steady.Add({0.3f, 0, 0}, moved);
  // The pose is unchanged here, so only the 0.5 jump of the hit can cause the restart.
  EXPECT_EQ(steady.Add({0.8f, 0, 0}, moved), (Vector3{0.8f, 0, 0})) << "another surface under a still phone";
}

TEST(WallCornerSnap, PointsNearAWallsFootOrTwoWallsCornerSnapOntoThem) {
  const tracking::Plane south = Wall("south", {-2, 0, -1.6f}, {2, 0, -1.6f});
  const tracking::Plane east = Wall("east", {2, 0, -1.6f}, {2, 0, 1.6f});
  const std::vector<const tracking::Plane*> walls = {&south, &east};
  struct Case {
    const char* what;
    Vector3 point;
    WallCornerSnap::Kind kind;
    Vector3 expected;
  } cases[] = {
      {"by the corner", {1.97f, 0, -1.57f}, WallCornerSnap::Kind::Corner, {2, 0, -1.6f}},
      {"just outside the corner", {2.02f, 0, -1.63f}, WallCornerSnap::Kind::Corner, {2, 0, -1.6f}},
      {"by the south wall", {0.3f, 0, -1.57f}, WallCornerSnap::Kind::Wall, {0.3f, 0, -1.6f}},
      {"by the east wall, height kept", {1.96f, 0.75f, 0.4f}, WallCornerSnap::Kind::Wall, {2, 0.75f, 0.4f}},
      {"a hand's width off", {0.3f, 0, -1.45f}, WallCornerSnap::Kind::None, {0.3f, 0, -1.45f}},
      {"beyond the wall's end", {2.3f, 0, -1.58f}, WallCornerSnap::Kind::None, {2.3f, 0, -1.58f}},
  };
  // The first row lies 0.03 from both walls and goes to their shared foot point. The last row is
  // only 0.02 off the south wall's line but 0.3 past its end, so nearness to the endless line is
  // not enough. With Kind::None the point comes back as given.
  for (const Case& c : cases) {
    const WallCornerSnap::Result r = WallCornerSnap::Snap(c.point, walls);
    EXPECT_EQ(r.kind, c.kind) << c.what;
    EXPECT_NEAR(r.point.x, c.expected.x, 1e-5f) << c.what;
    EXPECT_NEAR(r.point.y, c.expected.y, 1e-5f) << c.what;
    EXPECT_NEAR(r.point.z, c.expected.z, 1e-5f) << c.what;
  }
  EXPECT_EQ(WallCornerSnap::Snap({1.97f, 0, -1.57f}, {}).kind, WallCornerSnap::Kind::None) << "no walls, no snap";
}

TEST(WallCornerSnap, ATiltedPlanesHitIsLaidBackOntoThePlaneMadeLevel) {
  tracking::Plane floor;
  std::string problem;
  ASSERT_TRUE(tracking::PlaneGeometry::Build("floor", tracking::PlaneLabel::Floor,
                                             {{-3, 0, -3}, {3, 0, -3}, {3, 0, 3}, {-3, 0, 3}}, floor, problem));
  const Vector3 eye{0, 1.4f, -1};
  const Vector3 target{2.0f, 0, 1.5f};
  tracking::HitResult hit{tracking::Pose{target, floor.centerPose.rotation}, 1, &floor};
  EXPECT_EQ(WallCornerSnap::LevelledHit(hit, eye), target) << "a level plane's hit is left exactly as it is";

  // Tilt the floor by 1 degree about the x axis through its centre; the ray
  // to the target now meets it early, 3 cm too high.
  tracking::Plane tilted = floor;
  // The turn leaves the centre position alone, so the levelled plane still lies at height 0.
  tilted.centerPose.rotation = Quaternion::AngleAxis(1.0f, Vector3::right()) * floor.centerPose.rotation;
  const Vector3 n = tilted.normal();
  const Vector3 sight = (target - eye).normalized();
  // Distance along the sight line to the tilted plane, which exists only while the line is not
  // parallel to it.
  const float t = Vector3::Dot(n, tilted.centerPose.position - eye) / Vector3::Dot(n, sight);
  hit.pose.position = eye + sight * t;
  hit.plane = &tilted;
  // Makes sure the tilt really displaced the hit; otherwise the checks below could pass with no
  // levelling done.
  ASSERT_GT(std::fabs(hit.pose.position.y), 0.02f);
  const Vector3 level = WallCornerSnap::LevelledHit(hit, eye);
  EXPECT_NEAR(level.x, target.x, 1e-4f);
  EXPECT_NEAR(level.y, 0.0f, 1e-5f);
  EXPECT_NEAR(level.z, target.z, 1e-4f);
}

TEST(CompassAverage, ReadingsAroundNorthAverageAcrossTheWrapAndExactOnesStayExact) {
  Preview::CompassAverage exact;
  // -30 and 330 are the same heading, and the other two values are one float step away from them.
  // Each must come back as it was passed in, not turned into its twin.
  for (float a : {-30.0f, 330.0f, -30.000002f, 329.99997f}) {
    const float got = exact.Add(a);
    EXPECT_EQ(got, a) << "an exact compass's reading, in its own representation";
  }
  Preview::CompassAverage noisy;
  float got = 0;
  // 358 counts as -2, so the mean with 4 is 1; averaging the plain numbers would give 181.
  for (int i = 0; i < 600; ++i) got = noisy.Add(i % 2 ? 358.0f : 4.0f);  // around 1 degree, across 0/360
  EXPECT_NEAR(got, 361.0f - 360.0f, 1e-3f) << "within one turn of 0";
}
