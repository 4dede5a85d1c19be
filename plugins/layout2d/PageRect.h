#pragma once
// A rectangle on the page: top-left corner, width and height (page units, y down).

namespace layout2d {

struct PageRect {
  double x = 0.0;
  double y = 0.0;
  double w = 0.0;
  double h = 0.0;
  double right() const { return x + w; }
  double bottom() const { return y + h; }
};

}  // namespace layout2d
