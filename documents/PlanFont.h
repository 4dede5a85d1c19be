#pragma once
// Whether the font every plan and report draws with (layout2d::TextPainter's
// family) can be opened and carries Chinese text. Without it, Pango would
// quietly draw with whatever it finds, or draw boxes: a picture that looks
// written but cannot be read. Asks fontconfig through Pango once per
// process; main thread.

#include <string>

namespace documents {

class PlanFont {
 public:
  // Empty when the font is there; else one line saying what is missing.
  static const std::string& Problem();
};

}  // namespace documents
