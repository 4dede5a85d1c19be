// PlanDrawing's files: the page rendered to PNG, SVG or PDF bytes by Cairo's
// surfaces and written to disk, and the labels as a recording surface
// places them. Linux only; the browser paints the page on a Canvas 2D
// context instead.
#include "layout2d/PlanDrawing.h"

#include <algorithm>
#include <cctype>

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include "engine/Log.h"
#include "files/AtomicFile.h"
#include "layout2d/DocumentFinish.h"
#include "layout2d/PngEncoder.h"
#include "layout2d/TextPainter.h"
#include "layout2d/TitleBlock.h"

namespace layout2d {

namespace {

// Cairo's write callback for the SVG and PDF streams: closure is the byte vector handed to the
// surface, and each chunk is appended in the order it arrives. Cairo may still call it while the
// surface is being finished, so the vector has to outlive the surface.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// A <title> right after the opening <svg ...> tag, the text escaped.
void InsertSvgTitle(std::vector<std::uint8_t>& svg, const std::string& title) {
  const std::string text(svg.begin(), svg.end());
  const size_t open = text.find("<svg");
  const size_t end = open == std::string::npos ? open : text.find('>', open);
  // Without a complete opening tag the bytes stay as they are.
  if (end == std::string::npos) return;
  std::string escaped;
  for (char c : title) {
    // Each character is mapped once into a new string, so the ampersand of an escape is not
    // escaped again: "A<B & C" becomes "A&lt;B &amp; C".
    if (c == '&') escaped += "&amp;";
    else if (c == '<') escaped += "&lt;";
    else if (c == '>') escaped += "&gt;";
    else escaped += c;
  }
  const std::string element = "\n<title>" + escaped + "</title>";
  svg.insert(svg.begin() + static_cast<std::ptrdiff_t>(end + 1), element.begin(), element.end());
}

bool Check(cairo_status_t status, const char* what) {
  if (status == CAIRO_STATUS_SUCCESS) return true;
  engine::Log::Error(std::string("layout2d: ") + what + ": " + cairo_status_to_string(status));
  return false;
}

}  // namespace

// Runs the same Paint as Render, but onto an unbounded recording surface that is thrown away; only
// the label list Paint fills in is kept. No pixels or document bytes are produced.
std::vector<PlacedLabel> PlanDrawing::Labels(const PlanPage& page) const {
  std::vector<PlacedLabel> placed;
  cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr);
  cairo_t* cr = cairo_create(surface);
  Paint(cr, page, &placed);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return placed;
}

std::vector<std::uint8_t> PlanDrawing::Render(PlanFormat format) const {
  std::vector<std::uint8_t> bytes;
  const PlanPage page = format == PlanFormat::Png ? ImagePage() : Paper();
  const std::string title = TextPainter::Clean(name_.empty() ? TitleBlock::kDrawingTitle : name_);
  cairo_surface_t* surface = nullptr;
  switch (format) {
    case PlanFormat::Png:
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
      break;
    case PlanFormat::Svg:
      // The surface keeps a pointer to bytes, so nothing else may write to the vector until the
      // surface is destroyed.
      surface = cairo_svg_surface_create_for_stream(&AppendBytes, &bytes, page.width, page.height);
      break;
    case PlanFormat::Pdf:
      surface = cairo_pdf_surface_create_for_stream(&AppendBytes, &bytes, page.width, page.height);
      // A PDF carries its title as metadata set on the surface, while an SVG gets it inserted into
      // the finished bytes at the end.
      cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
      break;
  }
  // Cairo reports a failed creation through a surface in an error state, not a null pointer, so
  // the status can be asked at once and the surface is still destroyed.
  if (!Check(cairo_surface_status(surface), "cannot make the drawing surface")) {
    cairo_surface_destroy(surface);
    return {};
  }
  cairo_t* cr = cairo_create(surface);
  Paint(cr, page);
  // A Cairo context keeps its first error and ignores later drawing, so one check after Paint
  // covers the whole page.
  bool ok = Check(cairo_status(cr), "drawing the plan failed");
  cairo_destroy(cr);
  // For a PNG, bytes is still empty here, as the image surface holds only pixels. SVG and PDF have
  // been streaming into bytes, and their status is read after finishing because the last writes
  // happen then.
  if (ok && format == PlanFormat::Png) {
    bytes = PngEncoder::Encode(surface);
    ok = !bytes.empty();
  } else if (ok) {
    FinishDocument(surface);
    ok = Check(cairo_surface_status(surface), "writing the document failed");
  }
  cairo_surface_destroy(surface);
  if (!ok) return {};
  if (format == PlanFormat::Svg) InsertSvgTitle(bytes, title);
  return bytes;
}

bool PlanDrawing::WriteFile(const std::filesystem::path& path, PlanFormat format) const {
  const std::vector<std::uint8_t> bytes = Render(format);
  // Empty bytes are how Render reports failure; returning here leaves whatever is already at the
  // path untouched.
  if (bytes.empty()) return false;
  std::string error;
  if (files::AtomicFile::WriteReplacing(path, bytes, error)) return true;
  engine::Log::Error("layout2d: " + error);
  return false;
}

std::optional<PlanFormat> PlanDrawing::FormatOf(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold in a non-ASCII extension. "Plan.PNG" is thus matched as ".png".
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".png") return PlanFormat::Png;
  if (ext == ".svg") return PlanFormat::Svg;
  if (ext == ".pdf") return PlanFormat::Pdf;
  return std::nullopt;
}

}  // namespace layout2d
