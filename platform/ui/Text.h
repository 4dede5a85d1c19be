#pragma once
// A UI label: a string drawn inside the element's rectangle with a font size
// (pixels of the UI's reference phone), the colour and an alignment. Laying
// out glyphs is the renderer's, which draws no text below kMinPoints on a
// screen that gives its pixels per point (DrawnFontSize): a layout shrunk to
// fit a short screen keeps its texts readable, wrapping them where needed.

#include <string>

#include "ui/Graphic.h"

namespace engine {
struct ScreenState;
}

namespace ui {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool outline = false;  // a dark edge round the glyphs, for text over a picture

  // The least size text is drawn at, in points (CSS pixels, dp).
  static constexpr float kMinPoints = 12.0f;
  // kMinPoints in the UI's pixels on `screen` (ui::Canvas::ScaleFactor); 0
  // when the screen does not give its pixels per point.
  static float LeastFontSize(const engine::ScreenState& screen);
  // The size this text is drawn at on `screen`, in the UI's pixels.
  float DrawnFontSize(const engine::ScreenState& screen) const;
};

}  // namespace ui
