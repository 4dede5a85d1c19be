/*
 * Writes the report of a layout in the format named by the output's ending. RunReport checks the
 * ending and the options first, which give 2 when wrong, then builds the report once and turns it
 * into the bytes of the chosen format. The four formats meet again in one string, which a single
 * call writes to the output, so a failed rendering leaves an existing output file as it was.
 */
#include "ReportCommand.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

#include "Commands.h"
#include "Counted.h"
#include "DateArgs.h"
#include "LayoutReport.h"
#include "documents/PlanFont.h"
#include "documents/ReportPdf.h"
#include "files/AtomicFile.h"
#include "quantities/ReportCsv.h"
#include "quantities/ReportJson.h"
#include "quantities/ReportMarkdown.h"

namespace cli {
namespace {

enum class ReportFormat { Json, Csv, Markdown, Pdf };

std::optional<ReportFormat> FormatOf(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // Lower-casing lets OUT.PDF pass as .pdf. The parameter is an unsigned char because tolower is
  // undefined for negative values, which a plain char can hold in a non-ASCII name.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".json") return ReportFormat::Json;
  if (ext == ".csv") return ReportFormat::Csv;
  if (ext == ".md") return ReportFormat::Markdown;
  if (ext == ".pdf") return ReportFormat::Pdf;
  return std::nullopt;
}

}  // namespace

int RunReport(const ReportOptions& options, std::ostream& out, std::ostream& err) {
  const std::optional<ReportFormat> format = FormatOf(options.output);
  if (!format) {
    err << "halvorn report: the output must end in .pdf, .json, .csv or .md\n";
    return 2;
  }
  const std::optional<quantities::ReportOptions> build =
      ReadReportOptions("report", options.dahanHours, options.date, err);
  if (!build) return 2;
  const std::optional<quantities::Report> report = BuildLayoutReport("report", options.input, *build, err);
  if (!report) return 1;

  std::string text;
  switch (*format) {
    case ReportFormat::Json: text = quantities::ReportJson::Write(*report); break;
    case ReportFormat::Csv: text = quantities::ReportCsv::Write(*report); break;
    case ReportFormat::Markdown: text = quantities::ReportMarkdown::Write(*report); break;
    case ReportFormat::Pdf: {
      // The font is needed for the PDF alone, so a font problem does not stop the other formats.
      if (const std::string& problem = documents::PlanFont::Problem(); !problem.empty()) {
        err << "halvorn report: " << problem << "\n";
        return 1;
      }
      const std::vector<std::uint8_t> pdf = documents::ReportPdf::Render(*report);
      // Rendering reports failure by returning no bytes.
      if (pdf.empty()) {
        err << "halvorn report: cannot draw the PDF report\n";
        return 1;
      }
      // The string serves as a byte buffer here: its length is kept apart from its content, so
      // zero bytes inside the PDF are written too.
      text.assign(pdf.begin(), pdf.end());
      break;
    }
  }
  std::string error;
  if (!files::AtomicFile::WriteReplacing(options.output, std::string_view(text), error)) {
    err << "halvorn report: " << error << "\n";  // names the file and why
    return 1;
  }
  out << "Wrote " << options.output << ": " << Counted(report->rooms.size(), "run") << ", " << report->ClosedRooms()
      << " closed, " << Counted(report->sunlight.windows.size(), "window") << "; sunlight " << quantities::kUnobstructedNote
      << "\n";
  return 0;
}

void AddReportCommand(CLI::App& app, ChosenCommand& chosen) {
  auto options = std::make_shared<ReportOptions>();
  // Kept outside the options because their date is optional, while the parser fills a plain
  // string.
  auto date = std::make_shared<std::string>();
  CLI::App* report = app.add_subcommand(
      "report", "Room quantities and the windows' sunlight hours of a saved layout as an A4 PDF, JSON, CSV or Markdown");
  report->add_option("FILE", options->input, "Layout file (.yxml)")->required();
  report->add_option("-o,--output", options->output, "Output file: .pdf, .json, .csv or .md")->required();
  report->add_option("--dahan-hours", options->dahanHours,
                     "Hours of sun a window needs on 大寒 to pass: 3, or 2 in cities of 500,000 people or more")
      ->capture_default_str();
  CLI::Option* dateOption =
      report->add_option("--date", *date, "Also analyse this day (YYYY-MM-DD), sunrise to sunset, without verdict");
  report->callback([&chosen, options, date, dateOption] {
    // Whether --date was given is read from the parser now and stored as a bool. An empty `--date
    // ""` therefore still counts as given and goes to the date check, unlike a missing option.
    chosen = [options, date, given = dateOption->count() > 0] {
      // Works on a copy, so the shared options stay as parsed.
      ReportOptions run = *options;
      if (given) run.date = *date;
      return RunReport(run, std::cout, std::cerr);
    };
  });
}

}  // namespace cli
