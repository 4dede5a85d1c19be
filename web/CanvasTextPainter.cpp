// layout2d::TextPainter in the browser: the page's Canvas 2D text in place
// of Pango, with the same rules (plain text on one line, invalid UTF-8
// repaired, line breaks as spaces, too long a text cut with an ellipsis).
// The line box is the font's ascent plus descent, as Pango's logical box.
#include <string>
#include <vector>

#include "layout2d/TextPainter.h"
#include "net/Utf8Text.h"

extern "C" {
void halvorn_canvas_font(double size, int bold);
void halvorn_canvas_measure(const char* text, double* out);
void halvorn_canvas_text(const char* text, double x, double baseline);
}

namespace layout2d {

namespace {

struct Line {
  double width = 0.0;
  double ascent = 0.0;
  double descent = 0.0;
  double height() const { return ascent + descent; }
};

Line MeasureLine(const std::string& text) {
  double out[3] = {0, 0, 0};
  halvorn_canvas_measure(text.c_str(), out);
  return {out[0], out[1], out[2]};
}

// Byte offsets where each code point of valid UTF-8 starts.
std::vector<size_t> CodePointStarts(const std::string& text) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  return starts;
}

}  // namespace

std::string TextPainter::Clean(std::string_view text) {
  std::string valid = net::ToValidUtf8(text);
  for (char& c : valid)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return valid;
}

TextPainter::TextPainter(cairo_t* cr) : cr_(cr) { SetFont(12.0, false); }

TextPainter::~TextPainter() = default;

void TextPainter::SetFont(double size, bool bold) { halvorn_canvas_font(size, bold ? 1 : 0); }

void TextPainter::SetMaxWidth(double width) { maxWidth_ = width > 0.0 ? width : 0.0; }

namespace {

// The text as drawn: cut at the end with "…" where it is wider than the limit.
std::string Fitted(std::string_view raw, double maxWidth) {
  std::string text = TextPainter::Clean(raw);
  if (maxWidth <= 0.0 || MeasureLine(text).width <= maxWidth) return text;
  const std::vector<size_t> starts = CodePointStarts(text);
  // The longest prefix that fits with the ellipsis.
  size_t lo = 0, hi = starts.size();
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (MeasureLine(text.substr(0, starts[mid]) + "…").width <= maxWidth)
      lo = mid;
    else
      hi = mid - 1;
  }
  return text.substr(0, lo < starts.size() ? starts[lo] : text.size()) + "…";
}

}  // namespace

Vec2 TextPainter::Measure(std::string_view text) {
  const Line line = MeasureLine(Fitted(text, maxWidth_));
  return {line.width, line.height()};
}

void TextPainter::DrawCentred(std::string_view text, Vec2 centre, double angle, Rgb colour) {
  const std::string shown = Fitted(text, maxWidth_);
  const Line line = MeasureLine(shown);
  cairo_save(cr_);
  cairo_translate(cr_, centre.x, centre.y);
  cairo_rotate(cr_, angle);
  cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
  halvorn_canvas_text(shown.c_str(), -line.width / 2, -line.height() / 2 + line.ascent);
  cairo_restore(cr_);
}

void TextPainter::DrawAt(std::string_view text, Vec2 origin, bool alignRight, Rgb colour) {
  const std::string shown = Fitted(text, maxWidth_);
  const Line line = MeasureLine(shown);
  cairo_save(cr_);
  cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
  halvorn_canvas_text(shown.c_str(), alignRight ? origin.x - line.width : origin.x, origin.y + line.ascent);
  cairo_restore(cr_);
}

}  // namespace layout2d
