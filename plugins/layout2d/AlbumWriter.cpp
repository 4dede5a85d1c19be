/*
 * Saves a PNG in the album folder under a name made from the local time. Save creates the folder
 * when missing, then gives AtomicFile a function that turns each suffix into a name. A failed step
 * is logged and answered with nullopt.
 */
#include "layout2d/AlbumWriter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "device/LocalClock.h"
#include "engine/Log.h"
#include "files/AtomicFile.h"

namespace layout2d {

// An empty clock falls back to the phone's local time.
AlbumWriter::AlbumWriter(std::filesystem::path folder, AlbumClock clock)
    : folder_(std::move(folder)), clock_(clock ? std::move(clock) : AlbumClock(&AlbumWriter::PhoneNow)) {}

std::tm AlbumWriter::PhoneNow() {
  using namespace std::chrono;
  const device::LocalClock clock = device::LocalClock::Phone();
  const local_seconds local = clock.ToLocal(clock.Now());
  const local_days day = floor<days>(local);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{local - day};
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
  t.tm_year = static_cast<int>(date.year()) - 1900;
  t.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  t.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  t.tm_hour = static_cast<int>(time.hours().count());
  t.tm_min = static_cast<int>(time.minutes().count());
  t.tm_sec = static_cast<int>(time.seconds().count());
  return t;
}

// For 5 March 2024, 14:07:09, suffix 0 gives Halvorn-20240305-140709.png and suffix 2 ends it in
// -2.png.
std::string AlbumWriter::FileName(const std::tm& t, int suffix) {
  char buffer[128];
  const int n = std::snprintf(buffer, sizeof buffer, "Halvorn-%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900,
                              t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  // snprintf returns the full length even when it cuts the text, or a negative value on error; the
  // clamp keeps the next write inside the buffer.
  const size_t used = n > 0 ? std::min(static_cast<size_t>(n), sizeof buffer - 1) : 0;
  if (suffix > 0)
    std::snprintf(buffer + used, sizeof buffer - used, "-%d.png", suffix);
  else
    std::snprintf(buffer + used, sizeof buffer - used, ".png");
  return buffer;
}

std::optional<std::filesystem::path> AlbumWriter::Save(std::span<const std::uint8_t> png) const {
  if (folder_.empty()) {
    engine::Log::Error("layout2d: no photo album folder; plan image not saved");
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    engine::Log::Error("layout2d: cannot create the photo album folder " + folder_.string() + ": " + ec.message());
    return std::nullopt;
  }
  // Read once, so the names tried differ only in their suffix.
  const std::tm time = clock_();
  std::string error;
  const std::optional<std::filesystem::path> stored = files::AtomicFile::WriteUnderFreeName(
      folder_, png, [&time](int suffix) { return FileName(time, suffix); }, kMaxSuffix, error);
  if (!stored) {
    engine::Log::Error("layout2d: " + error + "; plan image not saved");
    return std::nullopt;
  }
  engine::Log::Info("layout2d: plan image saved to " + stored->string());
  return stored;
}

}  // namespace layout2d
