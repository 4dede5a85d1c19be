#include "device/LocalClock.h"

#include <date/tz.h>

#include <exception>

#include "device/Environment.h"
#include "engine/Log.h"

namespace device {
namespace {

using std::chrono::system_clock;

std::optional<system_clock::time_point>& FixedNow() {
  static std::optional<system_clock::time_point> instant;
  return instant;
}

// Zone fixed by SetFixedZone; nullptr: none.
const date::time_zone*& FixedZone() {
  static const date::time_zone* zone = nullptr;
  return zone;
}

// nullptr when the name is unknown or the database cannot be read.
const date::time_zone* Locate(std::string_view name) {
  if (name.empty()) return nullptr;
  try {
    return date::locate_zone(name);
  } catch (const std::exception&) {
    return nullptr;
  }
}

const date::time_zone* MachineZone() {
  // $TZ as the C library reads it: ":Europe/Berlin" or "Europe/Berlin". A
  // POSIX rule such as "CET-1CEST" names no zone and is passed over.
  if (std::optional<std::string> tz = Environment::Process().Get("TZ")) {
    std::string_view name = *tz;
    if (name.front() == ':') name.remove_prefix(1);
    if (const date::time_zone* zone = Locate(name)) return zone;
  }
  try {
    return date::current_zone();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("LocalClock: no time zone for this machine, using UTC: ") + e.what());
    return nullptr;
  }
}

date::local_seconds ToDate(std::chrono::local_seconds local) { return date::local_seconds{local.time_since_epoch()}; }

}  // namespace

LocalClock LocalClock::Phone() {
  if (const date::time_zone* fixed = FixedZone()) return LocalClock(fixed, fixed->name());
  // Looked up each time, so a change of the machine's zone is seen.
  const date::time_zone* zone = MachineZone();
  return zone ? LocalClock(zone, zone->name()) : LocalClock(nullptr, "UTC");
}

std::optional<LocalClock> LocalClock::ForZone(std::string_view name) {
  const date::time_zone* zone = Locate(name);
  if (!zone) return std::nullopt;
  return LocalClock(zone, zone->name());
}

void LocalClock::SetFixedNow(std::optional<system_clock::time_point> instant) { FixedNow() = instant; }

bool LocalClock::SetFixedZone(std::optional<std::string_view> name) {
  if (!name) {
    FixedZone() = nullptr;
    return true;
  }
  const date::time_zone* zone = Locate(*name);
  if (!zone) return false;
  FixedZone() = zone;
  return true;
}

system_clock::time_point LocalClock::Now() const { return FixedNow() ? *FixedNow() : system_clock::now(); }

std::chrono::year_month_day LocalClock::Today() const {
  return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(ToLocal(Now()))};
}

std::chrono::local_seconds LocalClock::ToLocal(system_clock::time_point instant) const {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(instant);
  return std::chrono::local_seconds{seconds.time_since_epoch() + OffsetAt(seconds)};
}

std::chrono::sys_seconds LocalClock::ToUtc(std::chrono::local_seconds local) const {
  if (!zone_) return std::chrono::sys_seconds{local.time_since_epoch()};
  // For a gap `first` is the period before it; for an overlap `first` is the
  // earlier period, whose offset gives the earlier instant.
  const date::local_info info = zone_->get_info(ToDate(local));
  return std::chrono::sys_seconds{local.time_since_epoch() - info.first.offset};
}

std::chrono::seconds LocalClock::OffsetAt(system_clock::time_point instant) const {
  if (!zone_) return std::chrono::seconds{0};
  return zone_->get_info(std::chrono::floor<std::chrono::seconds>(instant)).offset;
}

std::string LocalClock::AbbreviationAt(system_clock::time_point instant) const {
  if (!zone_) return "UTC";
  return zone_->get_info(std::chrono::floor<std::chrono::seconds>(instant)).abbrev;
}

}  // namespace device
