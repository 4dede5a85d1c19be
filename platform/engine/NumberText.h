#pragma once
// The one way numbers become text and back, everywhere (files, URLs, logs):
// floats with at most 7 significant digits, doubles with at most 15, in the
// shorter of fixed and exponent notation ("1.5", "0.1", "1E+07", "1E-05"),
// always with '.' as the decimal separator whatever the locale.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string FormatFloat(float value);
std::string FormatDouble(double value);

// Accepts surrounding white space, a sign and an exponent ("  -1.5e3 ").
// Anything else (empty, trailing garbage, out of range) gives nullopt.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<int> ParseInt(std::string_view text);

// text without the white space around it.
std::string_view Trim(std::string_view text);

}  // namespace engine
