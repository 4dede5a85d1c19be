// The drawn outputs of a layout, on any bytes saved as a layout and read as
// the commands read it: the plan as SVG and PDF, the PDF report and the glTF
// model. The SVG must be well-formed XML, the model a JSON document, and
// every drawing must come out.

#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>

#include "LayoutInput.h"
#include "ModelCommand.h"
#include "documents/ReportPdf.h"
#include "layout/LayoutDraw2D.h"
#include "layout2d/PlanDrawing.h"
#include "quantities/Report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::optional<cli::LayoutFileInput> layout = fuzz::ReadAsLayout(data, size);
  if (!layout) return 0;

  const std::vector<Point> points = [&] {
    const Halvorn::SegmentScope collection = layout->FillCollection();
    return LayoutDraw2D::PlanPoints();
  }();
  layout2d::PlanDrawing plan;
  plan.Init(layout2d::PlanDrawing::kDefaultWidth, layout2d::PlanDrawing::kDefaultHeight, -layout->header.angle);
  plan.Set(layout->header.name, layout->header.address, layout->header.dateTime);
  for (const Point& p : points) plan.AddPoint(p.name, p.x, p.y, p.groupID);
  const std::vector<std::uint8_t> svg = plan.Render(layout2d::PlanFormat::Svg);
  FUZZ_CHECK(!svg.empty());
  pugi::xml_document doc;
  FUZZ_CHECK(doc.load_buffer(svg.data(), svg.size()));
  FUZZ_CHECK(!plan.Render(layout2d::PlanFormat::Pdf).empty());

  if (layout->PlaceProblem().empty()) {  // the PDF report needs the sun
    const quantities::Report report = quantities::Report::Build(layout->header, layout->Segments(), {});
    FUZZ_CHECK(!documents::ReportPdf::Render(report).empty());
  }

  const std::filesystem::path model = fuzz::Scratch() / "model.gltf";
  std::ostringstream out, err;
  cli::ModelOptions options;
  options.input = fuzz::LayoutFile().string();
  options.output = model.string();
  FUZZ_CHECK(cli::RunModel(options, out, err) == 0);
  std::ifstream in(model, std::ios::binary);
  FUZZ_CHECK(nlohmann::json::accept(in));
  return 0;
}
