/*
 * Parses fixed-width dates and clock times by checking length and separators first and then
 * reading the digit fields by position, so signs, spaces and missing leading zeros give nullopt.
 */
#include "DateArgs.h"

#include <cstdio>

namespace cli {
namespace {

// The decimal number of text[at, at + length), digits only.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t length) {
  // Callers check the text's length first, as there is no bounds check here; fields of 2 or 4
  // digits cannot overflow.
  int value = 0;
  for (std::size_t i = at; i < at + length; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::optional<std::chrono::year_month_day> ParseDate(std::string_view text) {
  using namespace std::chrono;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto y = Digits(text, 0, 4), m = Digits(text, 5, 2), d = Digits(text, 8, 2);
  if (!y || !m || !d) return std::nullopt;
  const year_month_day date{year{*y}, month{static_cast<unsigned>(*m)}, day{static_cast<unsigned>(*d)}};
  // ok() rejects days the month lacks, such as 2023-02-29.
  if (!date.ok() || *y < kFirstDateYear || *y > kLastDateYear) return std::nullopt;
  return date;
}

std::optional<std::chrono::minutes> ParseClock(std::string_view text) {
  if (text.size() != 5 || text[2] != ':') return std::nullopt;
  const auto h = Digits(text, 0, 2), m = Digits(text, 3, 2);
  if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
  // "07:30" gives 7 * 60 + 30 = 450.
  return std::chrono::minutes{*h * 60 + *m};
}

std::string DateText(std::chrono::year_month_day date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace cli
