/*
 * Formats floating-point numbers through one template over to_chars and parses text through
 * from_chars. The parsers share their steps: trim white space, drop one leading plus, then demand
 * that from_chars consumes the whole remainder. ParseFloat narrows the result of ParseDouble
 * rather than parsing by itself.
 */
#include "NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {
namespace {

template <class T>
std::string FormatGeneral(T value, int precision) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // Seven digits do not always bring a float back exactly: 16777216 is written as 1.677722E+07.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
  if (ec != std::errc{}) return "0";
  std::string s(buf, end);
  // "1e+07" -> "1E+07", as the platform writes exponents.
  for (char& c : s)
    if (c == 'e') c = 'E';
  // Only a true negative zero prints as "-0"; a tiny negative such as -1e-9 keeps its sign and
  // exponent.
  if (s == "-0") s = "0";
  return s;
}

// Strips one leading '+' (from_chars takes only '-').
std::string_view StripPlus(std::string_view t) {
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) return {};  // "+-1", "++1"
  return t;
}

}  // namespace

std::string_view Trim(std::string_view t) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  return t;
}

std::string FormatFloat(float value) { return FormatGeneral(value, 7); }
std::string FormatDouble(double value) { return FormatGeneral(value, 15); }

std::optional<double> ParseDouble(std::string_view text) {
  std::string_view t = Trim(text);
  if (!t.empty() && t.front() == '+') {
    t = StripPlus(t);
    if (t.empty()) return std::nullopt;
  }
  if (t.empty()) return std::nullopt;
  double value = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
  // from_chars also accepts "inf" and "nan", so the finiteness test is what turns them away. The
  // "Infinity" that FormatDouble writes therefore does not read back.
  if (ec != std::errc{} || ptr != t.data() + t.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  std::optional<double> d = ParseDouble(text);
  // "1e39" fits a double but not a float and is refused here, while "1e-60" passes and becomes 0.
  if (!d || std::fabs(*d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*d);
}

std::optional<int> ParseInt(std::string_view text) {
  std::string_view t = Trim(text);
  if (!t.empty() && t.front() == '+') {
    t = StripPlus(t);
    if (t.empty()) return std::nullopt;
  }
  if (t.empty()) return std::nullopt;
  int value = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // "1.5" stops at the point and fails the end test; "99999999999" fails through ec.
  if (ec != std::errc{} || ptr != t.data() + t.size()) return std::nullopt;
  return value;
}

}  // namespace engine
