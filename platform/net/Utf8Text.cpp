#include "net/Utf8Text.h"

namespace net {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Number of continuation bytes a lead byte announces and the range allowed
// for the first of them; 0 continuation bytes with lo > hi marks a byte that
// cannot start a sequence.
struct Lead {
  int continuations;
  unsigned char lo, hi;
};

Lead LeadOf(unsigned char b) {
  if (b < 0x80) return {0, 1, 0};
  if (b < 0xC2) return {-1, 1, 0};
  if (b < 0xE0) return {1, 0x80, 0xBF};
  if (b == 0xE0) return {2, 0xA0, 0xBF};
  if (b == 0xED) return {2, 0x80, 0x9F};  // no UTF-16 surrogates
  if (b < 0xF0) return {2, 0x80, 0xBF};
  if (b == 0xF0) return {3, 0x90, 0xBF};
  if (b < 0xF4) return {3, 0x80, 0xBF};
  if (b == 0xF4) return {3, 0x80, 0x8F};  // nothing above U+10FFFF
  return {-1, 1, 0};
}

}  // namespace

std::string ToValidUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    const Lead lead = LeadOf(b);
    if (lead.continuations == 0) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    if (lead.continuations < 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    size_t j = i + 1;
    int have = 0;
    while (have < lead.continuations && j < bytes.size()) {
      const unsigned char c = static_cast<unsigned char>(bytes[j]);
      const unsigned char lo = have == 0 ? lead.lo : 0x80;
      const unsigned char hi = have == 0 ? lead.hi : 0xBF;
      if (c < lo || c > hi) break;
      ++j;
      ++have;
    }
    if (have == lead.continuations)
      out.append(bytes.substr(i, j - i));
    else
      out += kReplacement;  // the lead and the continuations that fitted
    i = j;
  }
  return out;
}

}  // namespace net
