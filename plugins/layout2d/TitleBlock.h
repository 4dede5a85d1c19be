#pragma once
// The title block along the bottom of the page: the layout's name (large)
// and address on the left, the drawing's title and the layout's time on the
// right, each cut with an ellipsis when it does not fit. Empty texts leave
// their place empty. The cairo context and painter are borrowed.

#include <string>

#include <cairo.h>

#include "layout2d/PlanStyle.h"
#include "layout2d/TextPainter.h"

namespace layout2d {

class TitleBlock {
 public:
  static constexpr const char* kDrawingTitle = "户型平面图";

  static void Draw(cairo_t* cr, TextPainter& text, const PlanStyle& style, const std::string& name,
                   const std::string& address, const std::string& dateTime);
};

}  // namespace layout2d
