#include "export/JsonText.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace exporter {
namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 when it is not one
// (overlong forms, surrogates and values above U+10FFFF are not).
size_t Utf8Length(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size() || byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return n;
}

}  // namespace

JsonText& JsonText::Number(float value) {
  assert(std::isfinite(value));
  if (value == 0.0f) value = 0.0f;  // -0 reads back as 0 anyway
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  out_.append(text, ec == std::errc{} ? end : text);
  return *this;
}

JsonText& JsonText::Integer(long long value) {
  char text[24];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  out_.append(text, ec == std::errc{} ? end : text);
  return *this;
}

JsonText& JsonText::String(std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  out_ += '"';
  for (size_t i = 0; i < value.size();) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c == '"' || c == '\\') {
      out_ += '\\';
      out_ += static_cast<char>(c);
      ++i;
    } else if (c < 0x20) {
      out_ += "\\u00";
      out_ += kHex[c >> 4];
      out_ += kHex[c & 15];
      ++i;
    } else if (const size_t n = Utf8Length(value, i)) {
      out_.append(value.substr(i, n));
      i += n;
    } else {
      out_ += "\xEF\xBF\xBD";  // U+FFFD for a byte that starts no valid sequence
      ++i;
    }
  }
  out_ += '"';
  return *this;
}

JsonText& JsonText::Numbers(const float* values, int count) {
  out_ += '[';
  for (int i = 0; i < count; ++i) {
    if (i) out_ += ',';
    Number(values[i]);
  }
  out_ += ']';
  return *this;
}

}  // namespace exporter
