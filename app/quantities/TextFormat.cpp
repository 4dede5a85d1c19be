/*
 * Converts numbers, clock times and CSV fields to text for the reports. Numbers go through
 * to_chars and from_chars, which ignore the locale, and non-finite values become empty text.
 */
#include "quantities/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace quantities {

double TextFormat::FloatDecimal(float value) {
  char text[32];
  // The shortest float text is parsed again as a double, so 2.7f gives 2.7, where a plain cast
  // would carry the single-precision error along.
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  double d = 0.0;
  std::from_chars(text, end, d);
  return d;
}

std::string TextFormat::Fixed(double value, int decimals) {
  if (!std::isfinite(value)) return "";
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  std::string s(text, result.ptr);
  // With two decimals -0.004 prints as "-0.00" and loses its sign; "-0.01" holds another digit and
  // keeps it.
  if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string TextFormat::Exact(double value) {
  if (!std::isfinite(value)) return "";
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

double TextFormat::Round(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  const double scale = std::pow(10.0, decimals);
  // Halves round away from zero.
  const double r = std::round(value * scale) / scale;
  return r == 0.0 ? 0.0 : r;  // no "-0"
}

std::string TextFormat::Rounded(double value, int decimals) { return Exact(Round(value, decimals)); }

std::string TextFormat::Clock(int minutes) {
  // DaySun marks a day without sun by -1, which ends up as an empty cell.
  if (minutes < 0) return "";
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

std::string TextFormat::CsvField(const std::string& text) {
  // A spreadsheet takes a cell that begins with one of these as a formula;
  // a leading ' makes it text, inside quotes so that no reader drops it.
  const bool formula = !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
  if (!formula && text.find_first_of(",\"\r\n") == std::string::npos) return text;
  // The field opens with its quote here, and inner quotes are doubled below: a"b becomes "a""b",
  // and =A1 becomes "'=A1".
  std::string quoted = formula ? "\"'" : "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace quantities
