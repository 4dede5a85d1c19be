#pragma once
// The phone's wall clock and time zone: "now" as a UTC instant, the local
// date and time of an instant, and local date and time back to UTC.
//
//   const device::LocalClock clock = device::LocalClock::Phone();
//   std::chrono::year_month_day today = clock.Today();
//   std::chrono::sys_seconds utc = clock.ToUtc(std::chrono::local_days{today} + std::chrono::hours{5});
//
// Instants are std::chrono::system_clock time points, which count UTC
// seconds since 1970 without leap seconds. Zones come from the system tz
// database (/usr/share/zoneinfo), never from a download.
//
// Phone() is the machine's zone ($TZ when it names a zone, else the zone of
// /etc/localtime) reading the system clock. Tests and the scripted demo fix
// both with SetFixedNow / SetFixedZone, so that results are deterministic;
// every LocalClock reads the fixed instant, Phone() uses the fixed zone.
// When the tz database cannot be read at all, Phone() falls back to UTC and
// logs one line. A LocalClock is a small value pointing into the tz
// database, which lives for the process. Process-wide overrides: main
// thread only.
//
// Local -> UTC uses the offset valid at that instant. Two wall times have no
// single such offset:
//   - in a gap (clocks jump forward, e.g. 02:30 on the spring change in
//     Berlin) the offset before the gap is used, so 02:30 becomes the instant
//     the clocks show as 03:30;
//   - in an overlap (clocks fall back, 02:30 happens twice) the earlier of
//     the two instants is taken.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace date {
class time_zone;
}

namespace device {

class LocalClock {
 public:
  // The phone's own zone (or the fixed one).
  static LocalClock Phone();
  // A clock in a named zone of the tz database ("Europe/Berlin", "UTC");
  // nullopt when the database has no such zone.
  static std::optional<LocalClock> ForZone(std::string_view name);

  // Fix the instant every clock reports as now; nullopt: the system clock again.
  static void SetFixedNow(std::optional<std::chrono::system_clock::time_point> instant);
  // Fix the zone of Phone(); nullopt: the machine's zone again. Returns false,
  // changing nothing, when the name is not in the tz database.
  static bool SetFixedZone(std::optional<std::string_view> name);

  // The zone's name in the tz database ("Europe/Berlin").
  const std::string& zoneName() const { return name_; }

  std::chrono::system_clock::time_point Now() const;
  // Today's date on the wall clock of this zone.
  std::chrono::year_month_day Today() const;

  // The wall-clock date and time of an instant, to the second (rounded down).
  std::chrono::local_seconds ToLocal(std::chrono::system_clock::time_point instant) const;
  // The instant of a wall-clock date and time (gaps and overlaps as above).
  std::chrono::sys_seconds ToUtc(std::chrono::local_seconds local) const;
  // Offset from UTC valid at an instant (+01:00 is 3600 s).
  std::chrono::seconds OffsetAt(std::chrono::system_clock::time_point instant) const;
  // The zone's abbreviation at an instant ("CET", "CEST"; "+08" where the
  // database has no letters).
  std::string AbbreviationAt(std::chrono::system_clock::time_point instant) const;

 private:
  // zone == nullptr is UTC without the tz database.
  LocalClock(const date::time_zone* zone, std::string name) : zone_(zone), name_(std::move(name)) {}

  const date::time_zone* zone_;
  std::string name_;
};

}  // namespace device
