/*
 * Checks the conversion between UTC and the wall time of named zones, and how the phone's own zone
 * and current time are chosen. ForZone gives a clock for a name, while Phone gives the one for the
 * fixed zone if there is one, else for the machine's zone. SetFixedNow and SetFixedZone change
 * state shared by the whole process, and some tests also change TZ, so the fixture puts all three
 * back after each test. The conversion tables rely on the zone rules installed on the machine.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "device/LocalClock.h"

namespace {

using namespace std::chrono;
using device::LocalClock;

// A wall time without a zone. Its type differs from that of Utc, so the compiler refuses to
// compare the two or to swap them in a table.
local_seconds Local(int y, unsigned m, unsigned d, int h, int min) {
  return local_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min};
}
sys_seconds Utc(int y, unsigned m, unsigned d, int h, int min) {
  return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min};
}

// EXPECT_TRUE records a failure but does not leave the function, so a missing zone falls back to
// the phone's clock instead of reading an empty optional.
LocalClock Zone(const char* name) {
  std::optional<LocalClock> clock = LocalClock::ForZone(name);
  EXPECT_TRUE(clock) << name;
  return clock ? *clock : LocalClock::Phone();
}

// Every test leaves the clock and the zone of the phone as it found them.
class LocalClockTest : public testing::Test {
 protected:
  void SetUp() override {
    // The text is copied because a later setenv may invalidate the pointer from getenv. No value
    // means that TZ was unset, which TearDown restores with unsetenv rather than with an empty
    // string.
    const char* tz = std::getenv("TZ");
    savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
  }
  void TearDown() override {
    LocalClock::SetFixedNow(std::nullopt);
    LocalClock::SetFixedZone(std::nullopt);
    if (savedTz_)
      setenv("TZ", savedTz_->c_str(), 1);
    else
      unsetenv("TZ");
  }

 private:
  std::optional<std::string> savedTz_;
};

TEST_F(LocalClockTest, ZonesAreFoundByNameOnly) {
  EXPECT_EQ(Zone("Europe/Berlin").zoneName(), "Europe/Berlin");
  EXPECT_EQ(Zone("Asia/Shanghai").zoneName(), "Asia/Shanghai");
  // Refused are an empty name, an unknown one, one in the wrong letter case, a relative and an
  // absolute path, and a POSIX rule. SetFixedZone has to refuse the same names as ForZone.
  for (const char* bad : {"", "Mars/Olympus_Mons", "europe/berlin", "../../etc/passwd", "/usr/share/zoneinfo/UTC",
                          "CET-1CEST"}) {
    EXPECT_FALSE(LocalClock::ForZone(bad)) << bad;
    EXPECT_FALSE(LocalClock::SetFixedZone(bad)) << bad;
  }
}

// Local wall time to UTC with the offset valid at that instant, including
// the wall times that a daylight-saving change skips or repeats.
TEST_F(LocalClockTest, LocalTimesBecomeUtcWithTheOffsetOfTheirInstant) {
  // A skipped wall time takes the offset from before the change: Berlin's 02:30 on 31 March minus
  // 1 h gives 01:30 UTC. A repeated one takes its earlier instant: 02:30 on 27 October minus 2 h
  // gives 00:30 UTC, not 01:30. Lord Howe moves by half an hour only: 01:45 minus 11 h is 14:45 on
  // the day before, and 02:00 minus 10 h 30 min is 15:30.
  const struct {
    const char* zone;
    local_seconds local;
    sys_seconds utc;
    const char* why;
  } cases[] = {
      {"Asia/Shanghai", Local(2019, 6, 21, 12, 20), Utc(2019, 6, 21, 4, 20), "no daylight saving, +8"},
      {"Europe/Berlin", Local(2024, 3, 30, 5, 0), Utc(2024, 3, 30, 4, 0), "day before the spring change: CET"},
      {"Europe/Berlin", Local(2024, 3, 31, 1, 59), Utc(2024, 3, 31, 0, 59), "just before the gap: CET"},
      {"Europe/Berlin", Local(2024, 3, 31, 2, 30), Utc(2024, 3, 31, 1, 30), "in the gap: the offset before it"},
      {"Europe/Berlin", Local(2024, 3, 31, 3, 0), Utc(2024, 3, 31, 1, 0), "after the gap: CEST"},
      {"Europe/Berlin", Local(2024, 3, 31, 5, 0), Utc(2024, 3, 31, 3, 0), "the morning of the change: CEST"},
      {"Europe/Berlin", Local(2024, 10, 27, 2, 30), Utc(2024, 10, 27, 0, 30), "twice: the earlier, CEST"},
      {"Europe/Berlin", Local(2024, 10, 27, 3, 0), Utc(2024, 10, 27, 2, 0), "after the overlap: CET"},
      {"America/New_York", Local(2024, 3, 10, 2, 30), Utc(2024, 3, 10, 7, 30), "gap, EST before it"},
      {"America/New_York", Local(2024, 11, 3, 1, 30), Utc(2024, 11, 3, 5, 30), "twice: the earlier, EDT"},
      {"Australia/Lord_Howe", Local(2024, 4, 7, 1, 45), Utc(2024, 4, 6, 14, 45), "half-hour change, twice"},
      {"Australia/Lord_Howe", Local(2024, 4, 7, 2, 0), Utc(2024, 4, 6, 15, 30), "+10:30 after it"},
      {"America/Sao_Paulo", Local(2018, 11, 4, 0, 15), Utc(2018, 11, 4, 3, 15), "gap at midnight"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zone << ": " << c.why);
    const LocalClock clock = Zone(c.zone);
    EXPECT_EQ(clock.ToUtc(c.local), c.utc);
  }
}

TEST_F(LocalClockTest, InstantsShowTheirWallClockOffsetAndAbbreviation) {
  // The two October rows for Berlin are one hour apart but show the same wall time, 02:30; only
  // offset and abbreviation tell them apart. In March one minute of UTC takes the wall clock from
  // 01:59 to 03:00.
  const struct {
    const char* zone;
    sys_seconds utc;
    local_seconds local;
    int offsetMinutes;
    const char* abbreviation;
  } cases[] = {
      {"Europe/Berlin", Utc(2024, 3, 31, 0, 59), Local(2024, 3, 31, 1, 59), 60, "CET"},
      {"Europe/Berlin", Utc(2024, 3, 31, 1, 0), Local(2024, 3, 31, 3, 0), 120, "CEST"},
      {"Europe/Berlin", Utc(2024, 10, 27, 0, 30), Local(2024, 10, 27, 2, 30), 120, "CEST"},
      {"Europe/Berlin", Utc(2024, 10, 27, 1, 30), Local(2024, 10, 27, 2, 30), 60, "CET"},
      {"Asia/Kolkata", Utc(2020, 1, 1, 0, 0), Local(2020, 1, 1, 5, 30), 330, "IST"},
      {"America/Los_Angeles", Utc(2024, 1, 1, 7, 59), Local(2023, 12, 31, 23, 59), -480, "PST"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    const LocalClock clock = Zone(c.zone);
    EXPECT_EQ(clock.ToLocal(c.utc), c.local);
    EXPECT_EQ(clock.ToLocal(c.utc + milliseconds{999}), c.local);  // to the second, rounded down
    EXPECT_EQ(clock.OffsetAt(c.utc), minutes{c.offsetMinutes});
    EXPECT_EQ(clock.AbbreviationAt(c.utc), c.abbreviation);
  }
  // Outside gaps and overlaps local -> UTC -> local comes back.
  const LocalClock berlin = Zone("Europe/Berlin");
  for (local_seconds t = Local(2024, 3, 30, 0, 0); t < Local(2024, 4, 1, 0, 0); t += minutes{15}) {
    // Of the 192 quarter hours in these two days, the four from 02:00 to 02:45 do not exist and
    // cannot come back unchanged.
    const bool inGap = t >= Local(2024, 3, 31, 2, 0) && t < Local(2024, 3, 31, 3, 0);
    if (!inGap) {
      EXPECT_EQ(berlin.ToLocal(berlin.ToUtc(t)), t);
    }
  }
  // 02:30 minus the old offset of 1 h is 01:30 UTC; by then the offset is 2 h, so it comes back
  // one hour later.
  EXPECT_EQ(berlin.ToLocal(berlin.ToUtc(Local(2024, 3, 31, 2, 30))), Local(2024, 3, 31, 3, 30));
}

TEST_F(LocalClockTest, TheFixedInstantAndZoneMakeNowAndTodayDeterministic) {
  // This is 00:30 on the 31st in Berlin, 07:30 on the 31st in Shanghai and 16:30 on the 30th in
  // Los Angeles.
  const sys_seconds instant = Utc(2024, 3, 30, 23, 30);
  LocalClock::SetFixedNow(instant);
  ASSERT_TRUE(LocalClock::SetFixedZone("Europe/Berlin"));
  EXPECT_EQ(LocalClock::Phone().zoneName(), "Europe/Berlin");
  EXPECT_EQ(LocalClock::Phone().Now(), instant);
  // The same instant is already Sunday in Berlin, still Saturday in UTC and
  // in Los Angeles, and Sunday morning in Shanghai.
  EXPECT_EQ(LocalClock::Phone().Today(), year{2024} / 3 / 31);
  EXPECT_EQ(Zone("UTC").Today(), year{2024} / 3 / 30);
  EXPECT_EQ(Zone("America/Los_Angeles").Today(), year{2024} / 3 / 30);
  EXPECT_EQ(Zone("Asia/Shanghai").Today(), year{2024} / 3 / 31);

  // An unknown name changes nothing.
  EXPECT_FALSE(LocalClock::SetFixedZone("Nowhere/Special"));
  EXPECT_EQ(LocalClock::Phone().zoneName(), "Europe/Berlin");

  LocalClock::SetFixedNow(std::nullopt);
  // Taken before the call, so Now has to lie at or after it. A Now cut to whole seconds would
  // usually fall below it.
  const auto before = system_clock::now();
  const auto now = LocalClock::Phone().Now();
  EXPECT_GE(now, before);
  EXPECT_LT(now - before, seconds{5});
}

TEST_F(LocalClockTest, TheMachineZoneFollowsTzWhenItNamesAZone) {
  // A fixed zone would hide TZ, so it is cleared first.
  LocalClock::SetFixedZone(std::nullopt);
  setenv("TZ", "Asia/Tokyo", 1);
  EXPECT_EQ(LocalClock::Phone().zoneName(), "Asia/Tokyo");
  // TZ is looked at again on each call of Phone, and a leading colon is not part of the zone name.
  setenv("TZ", ":America/Chicago", 1);
  EXPECT_EQ(LocalClock::Phone().zoneName(), "America/Chicago");
  // A fixed zone wins over the machine's.
  ASSERT_TRUE(LocalClock::SetFixedZone("Europe/Berlin"));
  EXPECT_EQ(LocalClock::Phone().zoneName(), "Europe/Berlin");
  LocalClock::SetFixedZone(std::nullopt);
  // A POSIX rule names no zone: the zone of /etc/localtime, whatever it is here.
  setenv("TZ", "CET-1CEST", 1);
  // The result depends on the machine, so it can only be checked for being a name other than the
  // rule.
  const std::string fallback = LocalClock::Phone().zoneName();
  EXPECT_FALSE(fallback.empty());
  EXPECT_NE(fallback, "CET-1CEST");
}

}  // namespace
