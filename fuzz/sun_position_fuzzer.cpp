// Where the sun stands, behind halvorn model, halvorn view and the 3D view,
// for any longitude, latitude and instant (NaN, infinities, huge values and
// the ends of the clock included): it always returns, and for a place on
// Earth the sun has a finite altitude within -90..90, an azimuth within
// 0..360 and a distance of about one astronomical unit.

#include <chrono>
#include <cmath>
#include <cstring>

#include "FuzzSupport.h"
#include "geo/CelestialCoordinates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double longitude = 0, latitude = 0;
  std::int64_t ticks = 0;
  float scale = 1;
  if (size < sizeof longitude + sizeof latitude + sizeof ticks + sizeof scale) return 0;
  std::memcpy(&longitude, data, sizeof longitude);
  std::memcpy(&latitude, data + 8, sizeof latitude);
  std::memcpy(&ticks, data + 16, sizeof ticks);
  std::memcpy(&scale, data + 24, sizeof scale);
  const std::chrono::system_clock::time_point when{std::chrono::system_clock::duration{ticks}};

  const engine::Vector3 sky = CelestialCoordinates::CalcHorizontalCoordinates(longitude, latitude, when);
  const engine::Vector3 point = CelestialCoordinates::CalcSunPosition(longitude, latitude, scale, when);
  if (!CelestialCoordinates::IsPlace(longitude, latitude)) return 0;
  FUZZ_CHECK(std::isfinite(sky.x) && sky.x >= -90.0f && sky.x <= 90.0f);
  FUZZ_CHECK(std::isfinite(sky.y) && sky.y >= 0.0f && sky.y <= 360.0f);
  FUZZ_CHECK(sky.z > 0.98f && sky.z < 1.02f);
  if (std::isfinite(scale) && std::abs(scale) < 1e30f)
    FUZZ_CHECK(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z));
  return 0;
}
