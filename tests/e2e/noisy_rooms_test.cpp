#include <gtest/gtest.h>

#include "RoomAccuracy.h"
#include "ar/MeasuringAids.h"

namespace {

tracking::TrackingNoise RealPhone(unsigned seed, float drift) {
  tracking::TrackingNoise n;
  n.seed = seed;
  n.hitJitter = 0.015f;
  n.planeTilt = 1.0f;
  n.headingJitter = 3.0f;
  n.driftPerMetre = drift;
  return n;
}

}  // namespace

// Each room's scenario on a phone with a real phone's noise, one seed each:
// the accuracy benchmark runs twenty.
TEST(NoisyRooms, EveryRoomsScenarioMeasuresItWithinTheTargetsOnANoisyPhone) {
  for (const cli::AccuracyRoom& room : cli::AccuracyRooms()) {
    for (float drift : {0.0f, 0.002f}) {
      const cli::AccuracyResult r = cli::MeasureRoom(room, RealPhone(7, drift), HALVORN_SOURCE_DIR);
      ASSERT_TRUE(r.ok) << room.name << ": " << r.problem;
      if (drift == 0.0f) {
        EXPECT_LE(r.worstWallError, 0.01) << room.name;
        EXPECT_LE(r.areaError, 0.005) << room.name;
      } else {
        EXPECT_LE(r.areaError, 0.01) << room.name << " with drift";
      }
      EXPECT_LE(r.northError, 1.0) << room.name;
    }
  }
}

TEST(NoisyRooms, NoiseOffMeasuresEveryRoomExactly) {
  for (const cli::AccuracyRoom& room : cli::AccuracyRooms()) {
    const cli::AccuracyResult r = cli::MeasureRoom(room, {}, HALVORN_SOURCE_DIR);
    ASSERT_TRUE(r.ok) << room.name << ": " << r.problem;
    EXPECT_LT(r.worstWallError, 1e-5) << room.name;
    EXPECT_LT(r.areaError, 1e-6) << room.name;
    EXPECT_EQ(r.northError, 0.0) << room.name;
  }
}

// Without the aids the same phone misses the targets: the aids are what
// makes the difference, not a kind seed.
TEST(NoisyRooms, WithoutTheAidsTheSameNoiseMissesByCentimetres) {
  Preview::MeasuringAids::SetAll(false);
  const cli::AccuracyResult r = cli::MeasureRoom(cli::AccuracyRooms()[1], RealPhone(7, 0.0f), HALVORN_SOURCE_DIR);
  Preview::MeasuringAids::SetAll(true);
  ASSERT_TRUE(r.ok) << r.problem;
  EXPECT_GT(r.worstWallError, 0.01);
}
