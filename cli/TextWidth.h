#pragma once
// Terminal columns of UTF-8 text, for aligning tables: characters of three
// or four bytes (CJK) take two columns, ASCII one.

#include <string>

namespace cli {

inline int DisplayWidth(const std::string& s) {
  int width = 0;
  for (unsigned char c : s) {
    if (c < 0x80) width += 1;
    else if (c >= 0xE0) width += 2;  // lead byte of a three- or four-byte character
  }
  return width;
}

// `s` followed by spaces up to `columns` (nothing added when it is wider).
inline std::string PadToWidth(const std::string& s, int columns) {
  const int w = DisplayWidth(s);
  return w >= columns ? s : s + std::string(static_cast<size_t>(columns - w), ' ');
}

}  // namespace cli
