// The writers of a layout's text outputs, on any bytes saved as a layout and
// read as the commands read it: the report's JSON, CSV and Markdown, the
// sunlight table (CSV and terminal text) and the DXF plan. Each output is
// checked for what its consumer needs.

#include <nlohmann/json.hpp>
#include <sstream>

#include "LayoutInput.h"
#include "documents/DxfPlan.h"
#include "documents/PlanEntities.h"
#include "engine/OutsideText.h"
#include "quantities/Report.h"
#include "quantities/ReportCsv.h"
#include "quantities/ReportJson.h"
#include "quantities/ReportMarkdown.h"
#include "quantities/SunlightTable.h"

namespace {

using engine::OutsideText;

// Well-formed UTF-8 with no control character but tab and line breaks.
bool Carryable(const std::string& text) { return OutsideText::Carryable(text) == text; }

// Nothing a terminal would act on but the line feeds.
bool ForTerminal(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (OutsideText::ForTerminal(line) != line) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::optional<cli::LayoutFileInput> layout = fuzz::ReadAsLayout(data, size);
  if (!layout) return 0;
  quantities::ReportOptions options;
  options.sunlight = layout->PlaceProblem().empty();  // as the commands: no sun without a place
  const quantities::Report report = quantities::Report::Build(layout->header, layout->Segments(), options);

  const std::string json = quantities::ReportJson::Write(report);
  FUZZ_CHECK(nlohmann::json::accept(json));  // strict JSON, strict UTF-8
  const std::string md = quantities::ReportMarkdown::Write(report);
  FUZZ_CHECK(Carryable(md));
  FUZZ_CHECK(md.find('<') == std::string::npos);  // the report writes no HTML, so none of the layout's gets in
  FUZZ_CHECK(Carryable(quantities::ReportCsv::Write(report)));
  FUZZ_CHECK(Carryable(quantities::SunlightTable::Csv(report)));
  FUZZ_CHECK(ForTerminal(quantities::SunlightTable::Text(report)));

  std::string error;
  const std::optional<std::string> dxf = documents::DxfPlan::Write(documents::PlanEntities::Of(report), error);
  FUZZ_CHECK(dxf.has_value());
  size_t breaks = 0;
  for (char c : *dxf) {
    FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 || c == '\n');  // a group value stays on its line
    breaks += c == '\n';
  }
  FUZZ_CHECK(breaks % 2 == 0);  // code and value, pair by pair
  return 0;
}
