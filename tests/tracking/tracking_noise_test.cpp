/*
 * Checks how the simulated tracking service disturbs hits, planes and camera poses when a world
 * asks for noise. Each test builds a Phone from a JSON noise object; its constructor parses the
 * world, starts the session, aims the camera and runs one frame, and only then are planes looked
 * up or hits taken. Jitter is judged by statistics over many frames, while seeds, tilt and drift
 * are checked directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TrackingFixtures.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/TrackingNoise.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using tracking::SimulatedTrackingService;
using tracking_test::Frame;
using tracking_test::MustParse;
using tracking_test::StartSession;

namespace {

// A 10 m floor found at once and a wall along z = 3, with the given noise.
std::string NoisyWorld(const std::string& noise) {
  // The noise text is spliced in as it stands, so it must be a complete JSON object with its
  // braces; "{}" gives a world without noise.
  return R"({"ar": {"cameraPermission": {"alreadyGranted": true}}, "noise": )" + noise + R"(, "planes": [
      {"id": "floor", "kind": "floor", "discoveredAt": 0,
       "vertices": [[-5, 0, -5], [5, 0, -5], [5, 0, 5], [-5, 0, 5]]},
      {"id": "wall", "kind": "wall", "discoveredAt": 0,
       "vertices": [[-5, 0, 3], [-5, 2.5, 3], [5, 2.5, 3], [5, 0, 3]]}]})";
}

struct Phone {
  engine::Runtime rt;
  SimulatedTrackingService service;
  explicit Phone(const std::string& noise) : service(MustParse(NoisyWorld(noise))) {
    StartSession(service);
    // From 1.4 m up at z = -1 the camera looks down at the floor point z = 0.5, so the centre ray
    // meets the floor well before the wall at z = 3.
    const Vector3 eye{0, 1.4f, -1};
    service.SetCameraPose(eye, Quaternion::LookRotation(Vector3{0, 0, 0.5f} - eye));
    // The tests that call FindPlane straight after construction rely on this frame having run.
    Frame(rt, service);
  }
  // The first floor hit at the screen centre in each of n frames.
  std::vector<Vector3> FloorHits(int n) {
    std::vector<Vector3> hits;
    for (int i = 0; i < n; ++i) {
      Frame(rt, service);
      // (540, 1170) is the middle of the default 1080 x 2340 screen. A frame without a floor hit
      // adds nothing, so the size of the result tells whether hits were lost.
      for (const tracking::HitResult& h : service.HitTest({540, 1170}))
        if (h.plane->id == "floor") hits.push_back(h.pose.position);
    }
    return hits;
  }
};

// Sample standard deviation, dividing by n - 1, so it needs at least two values. For 1 and 3 the
// mean is 2, the squares add up to 2 and the result is the root of 2.
double Deviation(const std::vector<double>& v) {
  double mean = 0, sq = 0;
  for (double x : v) mean += x;
  mean /= static_cast<double>(v.size());
  for (double x : v) sq += (x - mean) * (x - mean);
  return std::sqrt(sq / static_cast<double>(v.size() - 1));
}

}  // namespace

TEST(TrackingNoise, HitJitterHasTheDeviationItIsGivenOnEachAxisOfThePlane) {
  for (float sigma : {0.005f, 0.015f, 0.04f}) {
    Phone phone(R"({"seed": 3, "hitJitter": )" + std::to_string(sigma) + "}");
    const std::vector<Vector3> hits = phone.FloorHits(4000);
    ASSERT_EQ(hits.size(), 4000u);
    std::vector<double> xs, ys, zs;
    for (const Vector3& h : hits) {
      xs.push_back(h.x);
      ys.push_back(h.y);
      zs.push_back(h.z);
    }
    // For normally distributed samples, 4000 of them estimate the deviation to about 1 percent, so
    // the 10 percent band leaves ample room: 0.04 may come out between 0.036 and 0.044.
    EXPECT_NEAR(Deviation(xs), sigma, sigma * 0.1) << sigma;
    EXPECT_NEAR(Deviation(zs), sigma, sigma * 0.1) << sigma;
    EXPECT_LT(Deviation(ys), 1e-6) << "the jitter stays in the plane";
  }
}

TEST(TrackingNoise, ASeedRepeatsExactlyAndAnotherSeedDoesNot) {
  // Holds the closing brace of the noise object; each phone below puts the opening brace and its
  // seed in front.
  const std::string noise = R"("hitJitter": 0.015, "planeTilt": 1.0, "driftPerMetre": 0.002})";
  Phone a(R"({"seed": 7, )" + noise), b(R"({"seed": 7, )" + noise), c(R"({"seed": 8, )" + noise);
  const std::vector<Vector3> ha = a.FloorHits(50), hb = b.FloorHits(50), hc = c.FloorHits(50);
  EXPECT_EQ(ha, hb);
  EXPECT_NE(ha, hc);
  EXPECT_NE(ha[0], ha[1]) << "each frame draws anew";
}

TEST(TrackingNoise, WithoutNoiseEveryHitIsExactlyWhereItWasBefore) {
  Phone quiet("{}");
  const std::vector<Vector3> hits = quiet.FloorHits(5);
  for (const Vector3& h : hits) EXPECT_EQ(h, hits[0]);
  EXPECT_FLOAT_EQ(hits[0].y, 0.0f);
}

TEST(TrackingNoise, TiltIsFixedPerPlaneAndWithinTheLargestAngle) {
  for (unsigned seed = 0; seed < 40; ++seed) {
    Phone phone(R"({"seed": )" + std::to_string(seed) + R"(, "planeTilt": 1.0})");
    const tracking::Plane* floor = phone.service.FindPlane("floor");
    const tracking::Plane* wall = phone.service.FindPlane("wall");
    // Rounding can leave y just above 1, where acos gives NaN and the comparison would fail, hence
    // the min. The factor turns radians into degrees.
    const float floorTilt = std::acos(std::min(1.0f, floor->normal().y)) * 57.29578f;
    EXPECT_LE(floorTilt, 1.0001f) << seed;
    // A wall leans: its normal leaves the horizontal but keeps its heading.
    const Vector3 n = wall->normal();
    // The asin of the normal's height is the lean out of the vertical: y = 0.01745 is about 1
    // degree.
    EXPECT_LE(std::asin(std::fabs(n.y)) * 57.29578f, 1.0001f) << seed;
    EXPECT_NEAR(n.x, 0.0f, 1e-6f) << seed;
  }
  Phone tilted(R"({"seed": 5, "planeTilt": 1.0})");
  // The upper bounds above would also hold if no tilt were applied at all, so one seed has to show
  // a floor that is not level.
  EXPECT_NE(tilted.service.FindPlane("floor")->normal().y, 1.0f);
}

TEST(TrackingNoise, DriftGrowsWithThePathWalked) {
  Phone phone(R"({"seed": 2, "driftPerMetre": 0.01})");
  const Vector3 before = phone.FloorHits(1)[0];
  // Walk 4 m away and back: the same spot is now 8 cm off.
  const tracking::Pose start = phone.service.phonePose();
  // Twenty steps of 0.1 m out to x + 2 m and twenty back make a path of 4 m. At 0.01 per metre
  // that is a drift of 0.04 m, although the phone ends where it began: drift follows the path
  // walked, not the distance from the start.
  for (int i = 1; i <= 40; ++i) {
    phone.service.SetCameraPose(start.position + Vector3{0.1f * static_cast<float>(i <= 20 ? i : 40 - i), 0, 0},
                                start.rotation);
    Frame(phone.rt, phone.service);
  }
  // Only the walk may count here, so the constructor's placing of the camera must not add to the
  // path.
  EXPECT_NEAR(phone.service.pathLength(), 4.0, 1e-4);
  const Vector3 after = phone.FloorHits(1)[0];
  EXPECT_NEAR(Vector3::Distance(before, after), 0.04f, 1e-4f);
  EXPECT_NEAR(Vector3::Distance(phone.service.CameraPose().position, start.position), 0.04f, 1e-4f);
}
