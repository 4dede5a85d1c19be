// A world's time zone becomes the simulated phone's: the room in Wuhan is
// lit by Wuhan's clock whatever the machine's zone.

#include <gtest/gtest.h>

#include <chrono>

#include "device/LocalClock.h"
#include "device/SimulatedPhone.h"
#include "engine/Runtime.h"
#include "scenario/SimulatedPhoneSetup.h"
#include "tracking/World.h"

namespace {

constexpr const char* kPlanes = R"("planes": [{"id": "floor", "kind": "floor", "discoveredAt": 0,
    "vertices": [[0, 0, 0], [1, 0, 0], [1, 0, 1]]}])";

tracking::WorldLoadResult WorldWith(const std::string& clock) {
  return tracking::World::Parse("{" + clock + kPlanes + "}", "room.json");
}

TEST(WorldClock, ThePhoneClockTakesTheWorldsZone) {
  ASSERT_TRUE(device::LocalClock::SetFixedZone("Europe/London"));  // the machine's, say
  using namespace std::chrono;
  device::LocalClock::SetFixedNow(sys_days{year{2026} / 6 / 21} + hours{1});
  engine::Runtime rt;
  device::SimulatedPhone phone(rt);

  tracking::WorldLoadResult named = WorldWith(R"("clock": {"timeZone": "Asia/Shanghai"},)");
  ASSERT_TRUE(named) << named.error;
  EXPECT_TRUE(scenario::ApplyWorld(*named.world, phone));
  EXPECT_EQ(device::LocalClock::Phone().zoneName(), "Asia/Shanghai");
  EXPECT_EQ(device::LocalClock::Phone().ToLocal(device::LocalClock::Phone().Now()).time_since_epoch() % days{1},
            hours{9});

  // A zone the database lacks changes nothing and says so.
  tracking::WorldLoadResult unknown = WorldWith(R"("clock": {"timeZone": "Mars/Olympus"},)");
  ASSERT_TRUE(unknown) << unknown.error;
  EXPECT_FALSE(scenario::ApplyWorld(*unknown.world, phone));
  EXPECT_EQ(device::LocalClock::Phone().zoneName(), "Asia/Shanghai");

  // A world without a clock leaves the zone alone.
  tracking::WorldLoadResult none = WorldWith("");
  ASSERT_TRUE(none) << none.error;
  EXPECT_TRUE(scenario::ApplyWorld(*none.world, phone));
  EXPECT_EQ(device::LocalClock::Phone().zoneName(), "Asia/Shanghai");

  // Misspelt or empty fields are refused with the field's path.
  for (const char* bad : {R"("clock": {"timezone": "UTC"},)", R"("clock": {"timeZone": ""},)",
                          R"("clock": {"timeZone": 8},)"}) {
    tracking::WorldLoadResult refused = WorldWith(bad);
    EXPECT_FALSE(refused) << bad;
    EXPECT_NE(refused.error.find("clock."), std::string::npos) << refused.error;
  }
  device::LocalClock::SetFixedNow(std::nullopt);
  device::LocalClock::SetFixedZone(std::nullopt);
}

}  // namespace
