#pragma once
// The image fit of a plan as the renderer hands it out ("getFit"): the
// pixel where the plan's origin lands, from the image's top left, and the
// pixels per metre, as "x0 y0 scale" ('.' decimals). Plan y runs up the
// image, so a plan point (x, y) is at (x0 + x * scale, y0 - y * scale).

#include <string>

#include "layout2d/PlanDrawing.h"

namespace layout2d {

std::string PlanFitText(const PlanDrawing& plan);

}  // namespace layout2d
