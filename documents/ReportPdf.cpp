/*
 * Renders the report into a PDF held in memory. Cairo hands its output to AppendBytes, which adds
 * it to the byte vector, while one ReportPages object passes through the drawing of the plan, the
 * quantities and the sunlight in that order. The bytes are returned only if both context and
 * surface end without error.
 */
#include "documents/ReportPdf.h"

#include <cairo-pdf.h>
#include <glib.h>

#include "documents/PlanPage.h"
#include "documents/QuantitiesPages.h"
#include "documents/ReportPages.h"
#include "documents/SunlightPages.h"
#include "engine/Log.h"

namespace documents {
namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<std::uint8_t> ReportPdf::Render(const quantities::Report& report) {
  std::vector<std::uint8_t> bytes;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(&AppendBytes, &bytes, ReportPages::kWidth, ReportPages::kHeight);
  const std::string title = report.header.name.empty() ? "户型报告" : report.header.name + " 户型报告";
  // The name comes from the layout file: Cairo needs valid UTF-8 for metadata.
  gchar* valid = g_utf8_make_valid(title.c_str(), static_cast<gssize>(title.size()));
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, valid);
  g_free(valid);
  cairo_t* cr = cairo_create(surface);
  {
    // The inner scope ends pages, whose text painter was built on cr, before cr is destroyed.
    ReportPages pages(cr, report.header.name);
    DrawPlan(pages, report);
    DrawQuantities(pages, report);
    DrawSunlight(pages, report);
    pages.End();
  }
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  // Finishing writes the rest of the document through AppendBytes, so bytes is complete only after
  // this, and the surface status is read afterwards.
  cairo_surface_finish(surface);
  const cairo_status_t finished = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS) {
    engine::Log::Error(std::string("report PDF: ") +
                       cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished));
    return {};
  }
  return bytes;
}

}  // namespace documents
