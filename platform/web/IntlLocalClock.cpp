// The browser's definition of device::LocalClock: the browser has no tz
// database files, so zones come from its Intl API (which carries the same
// database). The contract of LocalClock.h holds, with two differences the
// API forces: a zone is known by the name it was asked by (Intl accepts
// names case-insensitively), and abbreviations are Intl's short names, which
// for many zones are "GMT+8" rather than the database's letters.
// The LocalClock's zone pointer is unused here; its name says everything.

#include "device/LocalClock.h"

#include <array>
#include <cmath>

#include "web/PageCalls.h"

namespace device {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

constexpr double kUnknownZone = -1e9;

std::optional<system_clock::time_point>& FixedNow() {
  static std::optional<system_clock::time_point> instant;
  return instant;
}

std::optional<std::string>& FixedZone() {
  static std::optional<std::string> zone;
  return zone;
}

bool Known(std::string_view name) {
  if (name.empty()) return false;
  const std::string zone(name);
  return halvorn_page_zone_offset(zone.c_str(), 0.0) != kUnknownZone;
}

seconds OffsetOf(const std::string& zone, std::chrono::sys_seconds instant) {
  const double offset = halvorn_page_zone_offset(zone.c_str(), static_cast<double>(instant.time_since_epoch().count()));
  return seconds{offset == kUnknownZone ? 0 : static_cast<long long>(std::llround(offset))};
}

}  // namespace

LocalClock LocalClock::Phone() {
  if (FixedZone()) return LocalClock(nullptr, *FixedZone());
  std::array<char, 128> name{};
  halvorn_page_zone_name(name.data(), static_cast<int>(name.size()));
  return Known(name.data()) ? LocalClock(nullptr, name.data()) : LocalClock(nullptr, "UTC");
}

std::optional<LocalClock> LocalClock::ForZone(std::string_view name) {
  if (!Known(name)) return std::nullopt;
  return LocalClock(nullptr, std::string(name));
}

void LocalClock::SetFixedNow(std::optional<system_clock::time_point> instant) { FixedNow() = instant; }

bool LocalClock::SetFixedZone(std::optional<std::string_view> name) {
  if (!name) {
    FixedZone().reset();
    return true;
  }
  if (!Known(*name)) return false;
  FixedZone() = std::string(*name);
  return true;
}

system_clock::time_point LocalClock::Now() const { return FixedNow() ? *FixedNow() : system_clock::now(); }

std::chrono::year_month_day LocalClock::Today() const {
  return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(ToLocal(Now()))};
}

std::chrono::local_seconds LocalClock::ToLocal(system_clock::time_point instant) const {
  const auto s = std::chrono::floor<seconds>(instant);
  return std::chrono::local_seconds{s.time_since_epoch() + OffsetAt(s)};
}

std::chrono::sys_seconds LocalClock::ToUtc(std::chrono::local_seconds local) const {
  // The offsets a day either side; a wall time has at most one change of
  // offset that near. A candidate fits when the instant it gives really has
  // that offset: two fit in an overlap (take the earlier instant), none in
  // a gap (take the offset before it).
  const std::chrono::sys_seconds asUtc{local.time_since_epoch()};
  const seconds before = OffsetOf(name_, asUtc - std::chrono::days{1});
  const seconds after = OffsetOf(name_, asUtc + std::chrono::days{1});
  const auto fits = [&](seconds offset) { return OffsetOf(name_, asUtc - offset) == offset; };
  const bool beforeFits = fits(before);
  const bool afterFits = fits(after);
  if (beforeFits && afterFits) return asUtc - std::max(before, after);
  if (afterFits) return asUtc - after;
  return asUtc - before;
}

seconds LocalClock::OffsetAt(system_clock::time_point instant) const {
  return OffsetOf(name_, std::chrono::floor<seconds>(instant));
}

std::string LocalClock::AbbreviationAt(system_clock::time_point instant) const {
  std::array<char, 64> out{};
  const auto s = std::chrono::floor<seconds>(instant).time_since_epoch().count();
  halvorn_page_zone_abbreviation(name_.c_str(), static_cast<double>(s), out.data(), static_cast<int>(out.size()));
  return out.data();
}

}  // namespace device
