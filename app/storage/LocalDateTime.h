#pragma once
// A wall-clock date and time in the phone's local zone, to the second. The
// creation time of a layout: its file name and its `time` text are both
// made from one such value (LayoutWriter::FileName / TimeText).

#include <chrono>

struct LocalDateTime {
  int year = 0;
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..60 (a leap second)

  // From a wall-clock time such as device::LocalClock::ToLocal gives.
  static LocalDateTime From(std::chrono::local_seconds local) {
    using namespace std::chrono;
    const local_days day = floor<days>(local);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> time{local - day};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
  }

  // Every field in its range, the year in 0..9999 (four digits).
  bool IsValid() const {
    return year >= 0 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 &&
           hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 60;
  }
  bool operator==(const LocalDateTime&) const = default;
};
