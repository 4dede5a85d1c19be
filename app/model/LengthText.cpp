/*
 * Turns typed text into metres in one pass: strip the unit, settle the decimal mark, check the
 * characters, convert, then test the range. The first failing step decides the message.
 */
#include "model/LengthText.h"

#include <cmath>
#include <string>

#include "engine/NumberText.h"
#include "model/PlanEditor.h"

LengthText LengthText::Parse(std::string_view text) {
  std::string t(engine::Trim(text));
  double unit = 1.0;
  auto endsWith = [&](std::string_view suffix) {
    if (t.size() < suffix.size()) return false;
    std::string tail = t.substr(t.size() - suffix.size());
    for (char& ch : tail) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return tail == suffix;
  };
  // The two-letter units go first, because "405cm" also ends in "m" and would leave "405c". Case
  // is ignored.
  if (endsWith("mm")) {
    unit = 0.001;
    t.resize(t.size() - 2);
  } else if (endsWith("cm")) {
    unit = 0.01;
    t.resize(t.size() - 2);
  } else if (endsWith("m")) {
    t.resize(t.size() - 1);
  }
  // One decimal comma reads as a point; digit grouping is not taken.
  const size_t comma = t.find(',');
  if (comma != std::string::npos) {
    // A single comma is always decimal, so "1,234" is 1.234 metres, while "1,234.5" is refused.
    if (t.find(',', comma + 1) != std::string::npos || t.find('.') != std::string::npos) return {{}, kNotANumberText};
    t[comma] = '.';
  }
  // Plain decimal numbers only: no exponent, no "inf" or "nan".
  for (char ch : engine::Trim(t))
    if (!std::isdigit(static_cast<unsigned char>(ch)) && ch != '.' && ch != '-' && ch != '+')
      return {{}, kNotANumberText};
  const std::optional<double> value = engine::ParseDouble(t);
  if (!value || !std::isfinite(*value)) return {{}, kNotANumberText};
  const double metres = *value * unit;
  // Tested before the minimum, so that "0" or "-5" gets its own message instead of the too-short
  // one.
  if (metres <= 0.0) return {{}, kNotPositiveText};
  if (metres < PlanEditor::kMinLength) return {{}, PlanEditor::kTooShortText};
  if (metres > PlanEditor::kMaxLength) return {{}, PlanEditor::kTooLongText};
  return {metres, {}};
}
