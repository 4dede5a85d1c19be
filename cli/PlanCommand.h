#pragma once
// `halvorn plan FILE.yxml -o OUT.png|OUT.svg|OUT.pdf [--size WxH]`: draws the
// 2D plan of a saved layout with the 2D plan renderer's own drawing code,
// as the layout screen's 2D view shows it, into an image or document.
// `-o OUT.dxf` writes the plan as a CAD drawing in metres instead (--size unused).

#include <ostream>
#include <string>

namespace cli {

struct PlanOptions {
  std::string input;           // the layout file
  std::string output;          // .png, .svg, .pdf or .dxf
  std::string size = "1080x1920";  // the PNG image, "WxH" pixels (SVG and PDF go on paper)
};

// 0 when written; 1 when the file cannot be read or the output written; 2 for bad arguments.
int RunPlan(const PlanOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cli
