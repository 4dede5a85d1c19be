/*
 * Raises a label's font size to a minimum that depends on the screen.
 */
#include "ui/Text.h"

#include <algorithm>

#include "engine/Screen.h"
#include "ui/Canvas.h"

namespace ui {

float Text::LeastFontSize(const engine::ScreenState& screen) {
  if (!(screen.pixelsPerPoint > 0.0f)) return 0.0f;
  // At 3 pixels per point and scale 1.5: 12 * 3 / 1.5 = 24.
  return kMinPoints * screen.pixelsPerPoint / Canvas::ScaleFactor(screen);
}

float Text::DrawnFontSize(const engine::ScreenState& screen) const {
  return std::max(static_cast<float>(fontSize), LeastFontSize(screen));
}

}  // namespace ui
