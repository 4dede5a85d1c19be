#pragma once
// Dates and clock times given on the command line.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// Years a date argument may name: well inside what a system_clock time point holds.
constexpr int kFirstDateYear = 1700;
constexpr int kLastDateYear = 2200;

// "YYYY-MM-DD" exactly, a real calendar date in the accepted years.
std::optional<std::chrono::year_month_day> ParseDate(std::string_view text);
// "HH:MM" (00:00 to 23:59) as minutes after midnight.
std::optional<std::chrono::minutes> ParseClock(std::string_view text);
// "YYYY-MM-DD".
std::string DateText(std::chrono::year_month_day date);

}  // namespace cli
