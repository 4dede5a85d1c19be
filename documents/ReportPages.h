#pragma once
// The A4 pages of the PDF report as they are drawn, one after the other:
// each page has a header line (the layout's name on the left, the page's
// title on the right, a rule below) and a footer (the note that other
// buildings are not counted, and the page number). Between them a cursor
// moves down as blocks are drawn; Room() says whether a block of some
// height still fits, otherwise the caller turns the page with Continue().
//
// Sizes are PDF points (1/72 inch). The cairo context (of a PDF surface)
// is borrowed; the painter is owned.

#include <string>

#include <cairo.h>

#include "layout2d/TextPainter.h"

namespace documents {

class ReportPages {
 public:
  static constexpr double kWidth = 595.28;   // A4, points
  static constexpr double kHeight = 841.89;
  static constexpr double kMargin = 42.5;    // 15 mm
  static constexpr double kHeaderHeight = 28.0;
  static constexpr double kFooterHeight = 22.0;
  static constexpr double kBodyFont = 9.0;

  ReportPages(cairo_t* cr, std::string layoutName);

  cairo_t* cairo() const { return cr_; }
  layout2d::TextPainter& text() { return text_; }
  int pages() const { return pages_; }

  // Starts a page titled `title` (the current one is finished first, if any).
  void Begin(const std::string& title);
  // A page of its own size (points) with nothing drawn on it yet: no
  // header, no footer, no cursor. The next Begin returns to A4 portrait.
  void BeginBare(double width, double height);
  // The same title on a new page, marked as continued.
  void Continue();
  // Finishes the last page.
  void End();

  double left() const { return kMargin; }
  double right() const { return kWidth - kMargin; }
  double contentWidth() const { return right() - left(); }
  double top() const { return kMargin + kHeaderHeight; }
  double bottom() const { return kHeight - kMargin - kFooterHeight; }
  double y() const { return y_; }
  void Advance(double height) { y_ += height; }
  bool Room(double height) const { return y_ + height <= bottom(); }

  // A section heading at the cursor (turning the page when fewer than
  // `keep` points would follow it).
  void Heading(const std::string& text, double keep = 60.0);
  // Body text at the cursor, wrapped to the content width (plain text, never markup).
  void Paragraph(const std::string& text, double size = kBodyFont);

 private:
  void Frame();
  void Finish();

  cairo_t* cr_;
  layout2d::TextPainter text_;
  std::string layoutName_;
  std::string title_;
  int pages_ = 0;
  bool open_ = false;
  double y_ = 0.0;
};

}  // namespace documents
