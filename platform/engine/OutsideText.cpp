/*
 * Splits byte strings into well-formed UTF-8 sequences and maximal ill-formed parts, and rebuilds
 * them for storage or terminal output. SequenceAt judges one position, EachSequence walks the
 * whole text with it, and Carryable and ForTerminal each supply two callbacks that append to a
 * fresh string. Shortened does no such checking: it finds code point starts by bit pattern alone,
 * which is why it needs well-formed input.
 */
#include "engine/OutsideText.h"

namespace engine {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at s[i], or 0 when none
// starts there; `bad` gets the length of the maximal ill-formed part then.
size_t SequenceAt(std::string_view s, size_t i, size_t& bad) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  // Stays 1 for a bad lead byte, so EachSequence moves forward even when nothing valid starts
  // here.
  bad = 1;
  if (b < 0x80) return 1;
  int continuations = 0;
  // Bounds for the second byte only; later ones take the full 0x80 to 0xBF. Narrowing them after
  // 0xE0 and 0xF0 rejects overlong forms.
  unsigned char lo = 0x80, hi = 0xBF;
  // Covers stray continuation bytes, and 0xC0 and 0xC1, which could only begin overlong ASCII.
  if (b < 0xC2) return 0;
  if (b < 0xE0) {
    continuations = 1;
  } else if (b < 0xF0) {
    continuations = 2;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;  // no UTF-16 surrogates
  } else if (b < 0xF5) {
    continuations = 3;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  size_t j = i + 1;
  for (int have = 0; have < continuations; ++have, ++j) {
    const unsigned char c = j < s.size() ? static_cast<unsigned char>(s[j]) : 0;
    if (j >= s.size() || c < (have == 0 ? lo : 0x80) || c > (have == 0 ? hi : 0xBF)) {
      // The offending byte is left out, so it is examined afresh as a possible start: E2 82 41
      // gives a bad part of 2, then "A".
      bad = j - i;
      return 0;
    }
  }
  return j - i;
}

// Walks `bytes` from the start: `illFormed` gets each maximal ill-formed
// part, `wellFormed` each well-formed sequence, in order.
template <class IllFormed, class WellFormed>
void EachSequence(std::string_view bytes, IllFormed illFormed, WellFormed wellFormed) {
  size_t i = 0;
  while (i < bytes.size()) {
    size_t bad = 0;
    const size_t n = SequenceAt(bytes, i, bad);
    if (n == 0) {
      illFormed(bytes.substr(i, bad));
      i += bad;
    } else {
      wellFormed(bytes.substr(i, n));
      i += n;
    }
  }
}

bool Uncarryable(std::string_view sequence) {
  if (sequence.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(sequence[0]);
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
  }
  return sequence == "\xEF\xBF\xBE" || sequence == "\xEF\xBF\xBF";  // U+FFFE, U+FFFF
}

void AppendEscaped(std::string& out, unsigned code) {
  switch (code) {
    case 0x07: out += "\\a"; return;
    case 0x08: out += "\\b"; return;
    case 0x09: out += "\\t"; return;
    case 0x0A: out += "\\n"; return;
    case 0x0D: out += "\\r"; return;
    case 0x1B: out += "\\e"; return;
    default: break;
  }
  static const char* kHex = "0123456789abcdef";
  out += "\\x";
  out += kHex[(code >> 4) & 0xF];
  out += kHex[code & 0xF];
}

}  // namespace

std::string OutsideText::Carryable(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  EachSequence(
      bytes, [&](std::string_view) { out += kReplacement; },
      [&](std::string_view sequence) { out += Uncarryable(sequence) ? kReplacement : sequence; });
  return out;
}

std::string OutsideText::Shortened(std::string_view utf8, size_t maxCodePoints) {
  size_t codePoints = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    // Tested only when a further code point begins, so text of exactly maxCodePoints comes back
    // whole.
    if (codePoints == maxCodePoints) {
      if (maxCodePoints == 0) return std::string();
      // Room for the ellipsis: drop the last code point kept.
      size_t cut = i;
      // Steps back over continuation bytes to the previous lead byte. "abcd" with a limit of 3
      // stops at i = 3, cuts at 2 and gives "ab…".
      do --cut;
      while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80);
      return std::string(utf8.substr(0, cut)) + "\xE2\x80\xA6";
    }
    ++codePoints;
  }
  return std::string(utf8);
}

std::string OutsideText::ForTerminal(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  EachSequence(
      utf8,
      [&](std::string_view part) {
        for (const char b : part) AppendEscaped(out, static_cast<unsigned char>(b));
      },
      [&](std::string_view sequence) {
        const unsigned char c = static_cast<unsigned char>(sequence[0]);
        if (sequence.size() == 1 && (c < 0x20 || c == 0x7F))
          AppendEscaped(out, c);
        else if (sequence.size() == 2 && c == 0xC2 && static_cast<unsigned char>(sequence[1]) <= 0x9F)
          AppendEscaped(out, static_cast<unsigned char>(sequence[1]));  // a C1 control, U+0080..U+009F
        else
          out += sequence;
      });
  return out;
}

}  // namespace engine
