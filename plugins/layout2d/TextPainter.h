#pragma once
// Draws single-line texts with Pango in the family "Noto Sans CJK SC",
// named explicitly so Latin digits and Chinese text share one font. One
// Pango layout is made per painter and reused for every text.
//
// Texts come from outside (names, addresses): they are set as plain text,
// never as markup; invalid UTF-8 is repaired and line breaks are drawn as
// spaces, so every text stays on one line. The cairo context is borrowed and
// must outlive the painter.

#include <string>
#include <string_view>

#include <cairo.h>

#include "layout2d/PlanStyle.h"
#include "layout2d/Vec2.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

namespace layout2d {

class TextPainter {
 public:
  static constexpr const char* kFontFamily = "Noto Sans CJK SC";

  explicit TextPainter(cairo_t* cr);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // The text as drawn: valid UTF-8 on one line, control characters as spaces.
  static std::string Clean(std::string_view text);

  // Font size in page units (the em height); applies to later texts.
  void SetFont(double size, bool bold);
  // Longer texts are cut with an ellipsis; 0 or less: no limit.
  void SetMaxWidth(double width);

  // Width and height of the text's line box in page units.
  Vec2 Measure(std::string_view text);
  // Text centred on `centre`, turned by `angle` radians (clockwise on the page).
  void DrawCentred(std::string_view text, Vec2 centre, double angle, Rgb colour);
  // Text with its top-left corner at `origin` (alignRight: top-right corner).
  void DrawAt(std::string_view text, Vec2 origin, bool alignRight, Rgb colour);

 private:
  void SetText(std::string_view text);

  cairo_t* cr_;
  PangoLayout* layout_ = nullptr;
  PangoFontDescription* font_ = nullptr;
  // The browser's painter (platform/web/CanvasTextPainter.cpp) has no
  // layout and keeps the line's limit itself.
  double maxWidth_ = 0.0;
};

}  // namespace layout2d
