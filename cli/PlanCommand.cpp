/*
 * Draws the floor plan of a layout into a file whose ending picks one of two ways. A .dxf goes
 * through the quantities report, whose content is turned into drawing entities and written as
 * text. PNG, SVG and PDF instead fill the global segment collection, take the plan's points from
 * it and feed them to the plan renderer. In both ways the arguments are checked before the layout
 * is read, and a failure ends in one line on `err` and a non-zero result.
 */
#include "PlanCommand.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "Commands.h"
#include "Counted.h"
#include "LayoutFileInput.h"
#include "LayoutReport.h"
#include "documents/DxfPlan.h"
#include "documents/PlanFont.h"
#include "files/AtomicFile.h"
#include "layout/LayoutDraw2D.h"
#include "layout2d/PlanDrawing.h"
#include "model/Global.h"
#include "model/LinesManager.h"

namespace cli {
namespace {

// Endings are compared as written, so .PNG is not recognised. A .dxf is also unknown here, which
// is why RunPlan asks IsDxf first.
std::optional<layout2d::PlanFormat> FormatOf(const std::string& path) {
  const std::string ext = std::filesystem::path(path).extension().string();
  if (ext == ".png") return layout2d::PlanFormat::Png;
  if (ext == ".svg") return layout2d::PlanFormat::Svg;
  if (ext == ".pdf") return layout2d::PlanFormat::Pdf;
  return std::nullopt;
}

// "WxH" with both sides in 1..kMaxSide.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  int w = 0, h = 0;
  const char* end = text.data() + text.size();
  auto [pw, ew] = std::from_chars(text.data(), text.data() + x, w);
  auto [ph, eh] = std::from_chars(text.data() + x + 1, end, h);
  // Both numbers must use up their whole side of the first 'x'. "1080x1920" splits at index 4 and
  // passes; "10x20x30" fails because the second number stops at the next 'x', and "10x" fails for
  // want of digits. A number too large for int sets an error code and is refused here as well.
  if (ew != std::errc{} || pw != text.data() + x || eh != std::errc{} || ph != end) return std::nullopt;
  if (w < 1 || h < 1 || w > layout2d::PlanDrawing::kMaxSide || h > layout2d::PlanDrawing::kMaxSide) return std::nullopt;
  return std::pair{w, h};
}

bool IsDxf(const std::string& path) { return std::filesystem::path(path).extension() == ".dxf"; }

// The CAD drawing: walls, openings, dimensions, rooms and north in metres.
int RunDxfPlan(const PlanOptions& options, std::ostream& out, std::ostream& err) {
  quantities::ReportOptions drawing;
  // Turning it off also skips the place check in BuildLayoutReport, so a layout with a place
  // problem can still be drawn.
  drawing.sunlight = false;  // the drawing shows no sunlight
  const std::optional<quantities::Report> report = BuildLayoutReport("plan", options.input, drawing, err);
  if (!report) return 1;
  const documents::PlanEntities plan = documents::PlanEntities::Of(*report);
  std::string error;
  // The whole drawing is made in memory first, so a failure here leaves the output path untouched.
  const std::optional<std::string> dxf = documents::DxfPlan::Write(plan, error);
  if (!dxf) {
    err << "halvorn plan: cannot make the DXF plan: " << error << "\n";
    return 1;
  }
  if (!files::AtomicFile::WriteReplacing(options.output, std::string_view(*dxf), error)) {
    err << "halvorn plan: " << error << "\n";  // names the file and why
    return 1;
  }
  out << "Wrote " << options.output << ": " << Counted(report->rooms.size(), "run") << ", "
      << Counted(plan.polylines.size(), "polyline") << ", " << Counted(plan.lines.size(), "line") << ", "
      << Counted(plan.arcs.size(), "arc") << ", " << Counted(plan.texts.size(), "text") << ", in metres\n";
  return 0;
}

}  // namespace

int RunPlan(const PlanOptions& options, std::ostream& out, std::ostream& err) {
  // Comes before the size is parsed, so even a malformed --size does not stop a DXF plan.
  if (IsDxf(options.output)) return RunDxfPlan(options, out, err);
  const std::optional<layout2d::PlanFormat> format = FormatOf(options.output);
  if (!format) {
    err << "halvorn plan: the output must end in .png, .svg, .pdf or .dxf\n";
    return 2;
  }
  const auto size = ParseSize(options.size);
  if (!size) {
    err << "halvorn plan: --size: expected WxH with sides 1 to " << layout2d::PlanDrawing::kMaxSide << ", got '"
        << options.size << "'\n";
    return 2;
  }
  // Compares with the default text, so giving 1080x1920 explicitly raises no warning. It is just a
  // hint: the run goes on, though the size had to be valid to get this far.
  if (*format != layout2d::PlanFormat::Png && options.size != PlanOptions{}.size)
    err << "halvorn plan: --size sets a PNG's pixels; an SVG or PDF plan goes on paper at a standard scale, so it "
           "does nothing here\n";
  if (const std::string& problem = documents::PlanFont::Problem(); !problem.empty()) {
    err << "halvorn plan: " << problem << "\n";
    return 1;
  }
  std::string error;
  std::optional<LayoutFileInput> layout = LayoutFileInput::Read(options.input, error);
  if (!layout) {
    err << "halvorn plan: " << error << "\n";
    return 1;
  }
  // PlanPoints takes no argument and works from the global collection, so the layout must be
  // filled in first and stay there while the points are made.
  const Halvorn::SegmentScope collection = layout->FillCollection();
  const std::vector<Point> points = LayoutDraw2D::PlanPoints();

  // The calls the 2D view makes on the renderer: init, Set, addPoint..., draw.
  layout2d::PlanDrawing plan;
  // The renderer gets the stored angle with its sign turned: 30 in the header is passed as -30.
  plan.Init(size->first, size->second, -layout->header.angle);
  plan.Set(layout->header.name, layout->header.address, layout->header.dateTime);
  for (const Point& p : points) plan.AddPoint(p.name, p.x, p.y, p.groupID);
  if (!plan.WriteFile(options.output, *format)) {
    err << "halvorn plan: cannot write " << options.output << "\n";
    return 1;
  }
  out << "Wrote " << options.output << ": " << Counted(layout->lines.size(), "segment") << ", ";
  if (*format == layout2d::PlanFormat::Png) {
    out << size->first << " x " << size->second << " pixels\n";
  } else {
    // Vector plans have no pixel size to report, so the message names the paper and the scale the
    // renderer settled on.
    const layout2d::PlanPage paper = plan.Paper();
    out << paper.paper << " at 1:" << paper.scale << "\n";
  }
  return 0;
}

void AddPlanCommand(CLI::App& app, ChosenCommand& chosen) {
  auto options = std::make_shared<PlanOptions>();
  CLI::App* plan = app.add_subcommand("plan", "Draw the 2D floor plan of a saved layout as PNG, SVG or PDF, or as a DXF drawing in metres");
  plan->add_option("FILE", options->input, "Layout file (.yxml)")->required();
  plan->add_option("-o,--output", options->output, "Output file: .png, .svg, .pdf or .dxf")->required();
  plan->add_option("--size", options->size, "Image size WxH in pixels (PNG; SVG and PDF go on A4 or A3 paper at a standard scale)")->capture_default_str();
  // The job holds its own reference to the options, which keeps them alive after this function
  // returns.
  plan->callback([&chosen, options] { chosen = [options] { return RunPlan(*options, std::cout, std::cerr); }; });
}

}  // namespace cli
