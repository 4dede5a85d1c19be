// Text from outside made carryable, cut for showing, and made safe for a terminal.

#include <gtest/gtest.h>

#include <string>

#include "engine/OutsideText.h"

using engine::OutsideText;

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

}  // namespace

TEST(OutsideText, CarryableReplacesWhatNoXmlOrPdfCanHold) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"客厅 3.20 m²", "客厅 3.20 m²"},             // well-formed text unchanged
      {"tab\tline\ncr\r", "tab\tline\ncr\r"},          // the three controls XML allows
      {"a\x1b[2Jb\x07", "a" + kFffd + "[2Jb" + kFffd},  // ESC, BEL
      {std::string("nul\0!", 5), "nul" + kFffd + "!"},
      {"a\xff" "b", "a" + kFffd + "b"},                  // a stray byte
      {"\xe5\xae", kFffd},                              // cut short: one replacement
      {"\xe5\xae" "x", kFffd + "x"},
      {"\xc0\xaf", kFffd + kFffd},                      // an overlong form
      {"\xed\xa0\x80", kFffd + kFffd + kFffd},          // a UTF-16 surrogate
      {"\xef\xbf\xbf\xef\xbf\xbe", kFffd + kFffd},      // U+FFFF, U+FFFE
      {"\xef\xbf\xbd", kFffd},                          // U+FFFD itself stays
      {"\xf0\x9f\x8f\xa0", "\xf0\x9f\x8f\xa0"},         // beyond U+FFFF is fine
      {"\xc2\x85", "\xc2\x85"},                         // C1 controls XML 1.0 allows
  };
  for (const auto& c : cases) EXPECT_EQ(OutsideText::Carryable(c.in), c.out) << c.in;
}

TEST(OutsideText, ShortenedCutsWholeCodePointsWithAnEllipsis) {
  EXPECT_EQ(OutsideText::Shortened("abc", 3), "abc");
  EXPECT_EQ(OutsideText::Shortened("abcd", 3), "ab…");
  EXPECT_EQ(OutsideText::Shortened("客厅卧室", 3), "客厅…");
  EXPECT_EQ(OutsideText::Shortened("客厅卧", 3), "客厅卧");
  EXPECT_EQ(OutsideText::Shortened("\xf0\x9f\x8f\xa0\xf0\x9f\x8f\xa0x", 2), "\xf0\x9f\x8f\xa0…");
  EXPECT_EQ(OutsideText::Shortened(std::string(20'000'000, 'n')).size(),
            OutsideText::kShownCodePoints - 1 + std::string("…").size());
}

TEST(OutsideText, ForTerminalShowsEveryControlCharacter) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"客厅 | 3.20", "客厅 | 3.20"},
      {"\x1b]0;title\x07", "\\e]0;title\\a"},
      {"a\nb\r\tc", "a\\nb\\r\\tc"},
      {"\x7f\x01", "\\x7f\\x01"},
      {"\xc2\x9b" "31m", "\\x9b31m"},  // C1 CSI
      {"\xc2\xa0", "\xc2\xa0"},        // U+00A0 is no control
      {"a\xff", "a\\xff"},             // a stray byte shown, not passed on
  };
  for (const auto& c : cases) EXPECT_EQ(OutsideText::ForTerminal(c.in), c.out) << c.in;
}
