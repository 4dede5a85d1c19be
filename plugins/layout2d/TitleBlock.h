#pragma once
// The title block along the bottom of a page, in three cells: the layout's
// name (large) and address on the left; the scale in the middle ("比例 1:50"
// on paper) over a scale bar; the drawing's title and the layout's time on
// the right. A block taller than wide (a wide image's, PlanStyle) stacks the
// same cells from top to bottom. Texts that do not fit are cut with an ellipsis; empty texts
// leave their place empty; without a fit (no plan) the middle stays empty.
// The cairo context and painter are borrowed.
//
// A report page uses it as the plan does:
//   PlanStyle style(page.width, page.height, page.unit);
//   TitleBlock::Draw(cr, text, style, {name, address, dateTime}, &fit, page.scale);

#include <string>

#include <cairo.h>

#include "layout2d/PageFit.h"
#include "layout2d/PlanStyle.h"
#include "layout2d/TextPainter.h"

namespace layout2d {

struct TitleTexts {
  std::string name;
  std::string address;
  std::string dateTime;
};

class TitleBlock {
 public:
  static constexpr const char* kDrawingTitle = "户型平面图";

  // "比例 1:50"; empty for scale 0.
  static std::string ScaleText(int scale);

  // fit: where plan metres land (for the scale bar); null draws no bar.
  // scale: the plan's 1:scale on paper; 0 prints no ratio.
  static void Draw(cairo_t* cr, TextPainter& text, const PlanStyle& style, const TitleTexts& texts, const PageFit* fit,
                   int scale);
};

}  // namespace layout2d
