#pragma once
// A UI label: a string drawn inside the element's rectangle with a font size
// (pixels), the colour and an alignment. Laying out glyphs is the renderer's.

#include <string>

#include "ui/Graphic.h"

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
};

}  // namespace ui
