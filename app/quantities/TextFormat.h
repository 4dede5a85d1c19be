#pragma once
// Numbers and times as report text, with '.' whatever the locale.

#include <string>

namespace quantities {

class TextFormat {
 public:
  // Fixed decimals; "-0.00" shows as "0.00".
  static std::string Fixed(double value, int decimals);
  // The shortest text that reads back as the same double (machine output).
  static std::string Exact(double value);
  // `value` rounded to `decimals` places, as machine output carries lengths
  // (3: the millimetre), areas (2) and hours (2), without float noise.
  static double Round(double value, int decimals);
  // Exact(Round(value, decimals)): "28", not "28.00000001490116".
  static std::string Rounded(double value, int decimals);
  // Minutes after midnight as HH:MM (1440 is "24:00"); empty for a negative value.
  static std::string Clock(int minutes);
  // A float as the decimal that reads back as it (30.46099f as 30.46099,
  // not 30.4609909...): what a layout file stored.
  static double FloatDecimal(float value);
  // One CSV field, quoted when it holds a comma, quote or line break; one
  // that a spreadsheet would take for a formula (a first character of
  // = + - @, tab or carriage return) is quoted with a ' before it.
  static std::string CsvField(const std::string& text);
};

}  // namespace quantities
