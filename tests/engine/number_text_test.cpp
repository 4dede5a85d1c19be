/*
 * Compares number formatting with exact text and parsing with expected optionals, where rejected
 * input gives an empty optional rather than zero or an exception.
 */
#include <gtest/gtest.h>

#include "engine/NumberText.h"

using engine::FormatDouble;
using engine::FormatFloat;
using engine::ParseDouble;
using engine::ParseInt;

TEST(NumberText, FloatsAndDoublesPrintLikeThePlatform) {
  struct F { float v; const char* text; };
  // Floats keep up to seven significant digits, so 114.40957 rounds to 114.4096; doubles keep
  // fifteen. Exponents begin where the integer part outgrows those digits, as at 1e7, and negative
  // zero loses its sign.
  for (F c : {F{0.1f, "0.1"}, F{1.5f, "1.5"}, F{-2.0f, "-2"}, F{114.40957f, "114.4096"}, F{30.460993f, "30.46099"},
              F{1e7f, "1E+07"}, F{1234567.0f, "1234567"}, F{1e-5f, "1E-05"}, F{0.0001f, "0.0001"}, F{-0.0f, "0"}})
    EXPECT_EQ(FormatFloat(c.v), c.text) << c.v;
  struct D { double v; const char* text; };
  for (D c : {D{0.1, "0.1"}, D{114.40957, "114.40957"}, D{30.460993, "30.460993"}, D{1.0 / 3.0, "0.333333333333333"},
              D{1e15, "1E+15"}, D{123456789012345.0, "123456789012345"}})
    EXPECT_EQ(FormatDouble(c.v), c.text) << c.v;
}

TEST(NumberText, ParserTakesSpaceSignAndExponentOnly) {
  struct Case { const char* text; std::optional<double> value; };
  const Case cases[] = {
      {"1.5", 1.5}, {"  -2.5e3 ", -2500.0}, {"+0.25", 0.25}, {"1E-05", 1e-5}, {"7", 7.0},
      {"", std::nullopt}, {"   ", std::nullopt}, {"1.5x", std::nullopt}, {"1,5", std::nullopt},
      {"+-1", std::nullopt}, {"+", std::nullopt}, {"nan", std::nullopt}, {"1e999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDouble(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(ParseInt(" 42 "), 42);
  EXPECT_EQ(ParseInt("+7"), 7);
  EXPECT_EQ(ParseInt("-3"), -3);
  EXPECT_EQ(ParseInt("4.0"), std::nullopt);
  // Too large for a 32-bit int, so it is refused, not wrapped.
  EXPECT_EQ(ParseInt("99999999999"), std::nullopt);
  // 1e40 fits a double but exceeds the float maximum of about 3.4e38.
  EXPECT_EQ(engine::ParseFloat("1e40"), std::nullopt);
}
