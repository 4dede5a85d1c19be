/*
 * Asks Pango for the drawing font, checks that the font it hands back really is that one, and
 * keeps the outcome as a message for the rest of the process.
 */
#include "documents/PlanFont.h"

#include <pango/pangocairo.h>

#include "layout2d/TextPainter.h"

namespace documents {
namespace {

std::string Check() {
  const std::string family = layout2d::TextPainter::kFontFamily;
  const std::string missing = "the font " + family + " cannot be opened (install fonts-noto-cjk)";
  PangoFontMap* map = pango_cairo_font_map_get_default();  // owned by Pango
  if (!map) return missing;
  PangoContext* context = pango_font_map_create_context(map);
  PangoFontDescription* wanted = pango_font_description_from_string(family.c_str());
  PangoFont* font = pango_font_map_load_font(map, context, wanted);
  // Counts as missing until every test passes, so no font, no description and a substitute all end
  // in the same message.
  std::string problem = missing;
  if (font) {
    PangoFontDescription* got = pango_font_describe(font);
    const char* gotFamily = got ? pango_font_description_get_family(got) : nullptr;
    // A substitute of another family, or one without Chinese, would draw boxes.
    if (gotFamily && family == gotFamily && pango_font_has_char(font, 0x623F))  // 房
      problem.clear();
    if (got) pango_font_description_free(got);
    g_object_unref(font);
  }
  pango_font_description_free(wanted);
  g_object_unref(context);
  return problem;
}

}  // namespace

const std::string& PlanFont::Problem() {
  // A font installed after the first call goes unnoticed until the process restarts.
  static const std::string problem = Check();
  return problem;
}

}  // namespace documents
