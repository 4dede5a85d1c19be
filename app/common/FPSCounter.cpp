/*
 * Update counts frames and, once an interval is over, stores the rate that OnGUI draws in each
 * pass; until the first interval ends the label reads fps:0.00. FormatNumber builds the text digit
 * by digit from the float's scientific form.
 */
#include "common/FPSCounter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Runtime.h"

namespace {

// value as "#,##0.00": the 7 significant digits a float prints with, then
// two decimals rounded half away from zero, '.' as decimal separator.
std::string FormatNumber(float value) {
  // Handled first, since the digit positions used below exist only for finite values.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  char sci[32];
  // 1234.5 prints as 1.234500e+03, giving digits 1234500 and point 4, so whole is 1234 and frac is
  // 500.
  std::snprintf(sci, sizeof sci, "%.6e", static_cast<double>(value));  // [-]d.dddddde[+-]XX
  const bool negative = sci[0] == '-';
  const char* p = sci + (negative ? 1 : 0);
  std::string digits{p[0]};
  digits.append(p + 2, 6);
  const int point = std::atoi(p + 9) + 1;  // digits before the decimal point

  // Whole digits and at least three decimals, padded with zeros.
  std::string whole, frac;
  // 0.05 has point -1, so one zero goes before its digits and frac starts 050.
  if (point <= 0) {
    whole = "0";
    frac = std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (point >= static_cast<int>(digits.size())) {
    whole = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
  } else {
    whole = digits.substr(0, static_cast<size_t>(point));
    frac = digits.substr(static_cast<size_t>(point));
  }
  frac.resize(3, '0');
  const bool roundUp = frac[2] >= '5';
  frac.resize(2);
  // The carry runs through decimals and whole digits together: 999.995 gives 99999, which becomes
  // 100000 and splits into 1000 and 00.
  if (roundUp) {
    std::string all = whole + frac;
    int i = static_cast<int>(all.size()) - 1;
    while (i >= 0 && all[static_cast<size_t>(i)] == '9') all[static_cast<size_t>(i--)] = '0';
    if (i < 0) {
      all.insert(all.begin(), '1');
    } else {
      ++all[static_cast<size_t>(i)];
    }
    whole = all.substr(0, all.size() - 2);
    frac = all.substr(all.size() - 2);
  }
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  // Drops the sign of a value such as -0.001 that rounds to zero.
  const bool zero = whole.find_first_not_of('0') == std::string::npos && frac == "00";
  return (negative && !zero ? "-" : "") + grouped + "." + frac;
}

}  // namespace

std::string FPSCounter::LabelText(float rate) { return "fps:" + FormatNumber(rate); }

void FPSCounter::Start() {
  lastInterval = runtime().clock().unscaledTime;
  frames = 0;
}

void FPSCounter::Update() {
  ++frames;
  const double now = runtime().clock().unscaledTime;
  if (now > lastInterval + updateInterval) {
    // Divides by the time really elapsed, not by updateInterval: 30 frames in 0.6 s give 50.
    fps = static_cast<float>(frames / (now - lastInterval));
    frames = 0;
    lastInterval = now;
  }
}

void FPSCounter::OnGUI() {
  const float width = static_cast<float>(runtime().screen().width);
  runtime().AddGuiLabel({width - 250.0f, 0.0f, 200.0f, 200.0f, LabelText(fps), kLabelColor, kLabelFontSize});
}
