/*
 * Checks the states a simulated location service goes through after Start and Stop, and when it
 * hands out a position. A test sets the phone's behaviour first, such as the start-up time or the
 * user's switch, then calls Start and lets the runtime's clock run. Time passes only through
 * RunFor, so states can be read at chosen moments without waiting.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "device/SimulatedPhone.h"
#include "engine/Runtime.h"

using device::LocationInfo;
using device::LocationServiceStatus;
using S = LocationServiceStatus;

namespace {

// Expected from lastData only while the service is Running; in the other states the tests expect a
// default LocationInfo.
constexpr LocationInfo kFix{30.5f, 114.3f, 21.0f, 5.0f, 1766476800.0};

// The runtime has to be declared before the phone, which is built from it: members are created in
// this order and destroyed in reverse.
struct Phone {
  engine::Runtime rt;
  device::SimulatedPhone phone{rt};
  Phone() { phone.SetLocationFix(kFix); }
  device::LocationService& location() { return phone.location(); }
};

// Compares exactly, without a tolerance, since the position is handed on and not calculated.
void ExpectFix(const LocationInfo& actual, const LocationInfo& expected, const std::string& what) {
  EXPECT_EQ(actual.latitude, expected.latitude) << what;
  EXPECT_EQ(actual.longitude, expected.longitude) << what;
  EXPECT_EQ(actual.altitude, expected.altitude) << what;
  EXPECT_EQ(actual.horizontalAccuracy, expected.horizontalAccuracy) << what;
  EXPECT_EQ(actual.timestamp, expected.timestamp) << what;
}

}  // namespace

// Started at 1 s of virtual time, read every 0.5 s after that.
TEST(LocationService, StatusFollowsTheVirtualClockAfterStart) {
  // An infinite start-up time keeps the service in Initializing for as long as the case reads it.
  const double never = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    bool enabledByUser;
    double initSeconds;
    bool failsToStart;
    // Entry i is read 0.5 * i seconds after Start. With a start-up of 2 s, entries 0 to 3 cover 0
    // to 1.5 s and are Initializing; entry 4, at 2 s exactly, is already Running.
    std::vector<S> statuses;  // right after Start, then every 0.5 s
  };
  const Case cases[] = {
      {"comes up after 2 s", true, 2.0, false, {S::Initializing, S::Initializing, S::Initializing, S::Initializing, S::Running, S::Running}},
      {"comes up at once", true, 0.0, false, {S::Running, S::Running}},
      {"fails after 1 s", true, 1.0, true, {S::Initializing, S::Initializing, S::Failed, S::Failed}},
      {"disabled by the user fails at once", false, 2.0, false, {S::Failed, S::Failed, S::Failed, S::Failed, S::Failed}},
      {"never comes up", true, never, false, {S::Initializing, S::Initializing, S::Initializing, S::Initializing, S::Initializing, S::Initializing, S::Initializing, S::Initializing, S::Initializing, S::Initializing, S::Initializing, S::Initializing, S::Initializing}},
  };
  for (const Case& c : cases) {
    Phone p;
    p.phone.SetLocationEnabledByUser(c.enabledByUser);
    p.phone.SetLocationInitSeconds(c.initSeconds);
    p.phone.SetLocationFailsToStart(c.failsToStart);
    // Letting a second pass first shows that the wait counts from Start and not from time zero.
    p.rt.RunFor(1.0f);
    EXPECT_EQ(p.location().status(), S::Stopped) << c.name;
    p.location().Start();
    for (size_t i = 0; i < c.statuses.size(); ++i) {
      // The first entry is read before any time passes, so it shows the state that Start itself
      // has set.
      if (i > 0) p.rt.RunFor(0.5f);
      const std::string at = std::string(c.name) + " at +" + std::to_string(0.5 * static_cast<double>(i)) + " s";
      EXPECT_EQ(p.location().status(), c.statuses[i]) << at;
      ExpectFix(p.location().lastData(), c.statuses[i] == S::Running ? kFix : LocationInfo{}, at);
    }
  }
}

TEST(LocationService, StopEndsEveryStateAndAStartAfterStopWaitsAgain) {
  Phone p;
  p.phone.SetLocationInitSeconds(1.0);
  auto& loc = p.location();

  loc.Start();
  p.rt.RunFor(0.5f);
  loc.Stop();  // while initialising
  EXPECT_EQ(loc.status(), S::Stopped);
  // Well past the 1 s of the stopped start, whose wait must not bring the service up later.
  p.rt.RunFor(2.0f);
  EXPECT_EQ(loc.status(), S::Stopped);

  loc.Start();
  EXPECT_EQ(loc.status(), S::Initializing);
  p.rt.RunFor(1.0f);
  EXPECT_EQ(loc.status(), S::Running);
  loc.Start();  // while running: ignored, no new wait
  EXPECT_EQ(loc.status(), S::Running);
  // The two starts from Stopped count; the ignored one does not.
  EXPECT_EQ(p.phone.simulatedLocation().startCount(), 2);

  loc.Stop();  // while running
  EXPECT_EQ(loc.status(), S::Stopped);
  ExpectFix(loc.lastData(), LocationInfo{}, "after stop");
}

TEST(LocationService, StartWhileInitialisingDoesNotRestartTheWait) {
  Phone p;
  p.phone.SetLocationInitSeconds(1.0);
  p.location().Start();
  p.rt.RunFor(0.75f);
  p.location().Start();
  p.rt.RunFor(0.35f);
  // 1.1 s after the first Start and past the 1 s wait. Had the second Start begun a new wait, only
  // 0.35 s of it would be over.
  EXPECT_EQ(p.location().status(), S::Running);
}

TEST(LocationService, UserSwitchingLocationOnAfterAFailureLetsTheNextStartRun) {
  Phone p;
  p.phone.SetLocationEnabledByUser(false);
  p.phone.SetLocationInitSeconds(0.5);
  EXPECT_FALSE(p.location().isEnabledByUser());
  p.location().Start();
  EXPECT_EQ(p.location().status(), S::Failed);
  p.phone.SetLocationEnabledByUser(true);
  // Unlike Running and Initializing, Failed does not make Start a call without effect: a new wait
  // begins.
  p.location().Start();
  EXPECT_EQ(p.location().status(), S::Initializing);
  p.rt.RunFor(0.5f);
  EXPECT_EQ(p.location().status(), S::Running);
}

TEST(LocationService, StatusNames) {
  EXPECT_STREQ(device::ToString(S::Stopped), "Stopped");
  EXPECT_STREQ(device::ToString(S::Initializing), "Initializing");
  EXPECT_STREQ(device::ToString(S::Running), "Running");
  EXPECT_STREQ(device::ToString(S::Failed), "Failed");
}
