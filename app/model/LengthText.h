#pragma once
// A length as people type it: metres with a point or a comma ("4.05",
// "4,05"), or with a unit ("4.05m", "405cm", "4050mm"), white space allowed
// around the number and the unit. Parse gives metres, or a message for the
// user: not a number, zero or less, shorter than a centimetre, longer than
// a kilometre.

#include <optional>
#include <string>
#include <string_view>

struct LengthText {
  static constexpr const char* kNotANumberText = "请输入长度，例如 4.05、4,05 或 405cm。";
  static constexpr const char* kNotPositiveText = "长度必须大于 0。";

  std::optional<double> metres;
  std::string error;  // set when metres is empty

  static LengthText Parse(std::string_view text);
};
