/*
 * Lays out a table row by row at the cursor of the shared ReportPages, which holds the position,
 * the cairo context and the text painter. Start draws the titles and must come before the first
 * Row; Row turns the page when needed and calls Start again. Both draw their text through Cells,
 * which leaves the cursor alone, and advance it themselves afterwards.
 */
#include "documents/PdfTable.h"

#include "layout2d/PlanStyle.h"

namespace documents {

using layout2d::PlanStyle;

PdfTable::PdfTable(ReportPages& pages, std::vector<TableColumn> columns, double fontSize)
    : pages_(pages), columns_(std::move(columns)), fontSize_(fontSize) {}

void PdfTable::Start() {
  // The header takes 16 units and a row 15; asking for 34 keeps a header from standing alone at
  // the foot of a page.
  if (!pages_.Room(2 * kRowHeight + 4.0)) pages_.Continue();
  std::vector<std::string> titles;
  for (const TableColumn& c : columns_) titles.push_back(c.title);
  Cells(titles, true);
  cairo_t* cr = pages_.cairo();
  cairo_set_source_rgb(cr, PlanStyle::kInk.r, PlanStyle::kInk.g, PlanStyle::kInk.b);
  cairo_set_line_width(cr, 0.7);
  cairo_move_to(cr, pages_.left(), pages_.y() + kRowHeight - 1.5);
  cairo_line_to(cr, pages_.right(), pages_.y() + kRowHeight - 1.5);
  cairo_stroke(cr);
  pages_.Advance(kRowHeight + 1.0);
}

void PdfTable::Row(const std::vector<std::string>& cells, bool strong) {
  if (!pages_.Room(kRowHeight)) {
    pages_.Continue();
    Start();
  }
  cairo_t* cr = pages_.cairo();
  // The band is filled before the text, which it would otherwise cover.
  if (strong) {
    cairo_set_source_rgb(cr, PlanStyle::kFloor.r, PlanStyle::kFloor.g, PlanStyle::kFloor.b);
    cairo_rectangle(cr, pages_.left(), pages_.y() - 2.0, pages_.contentWidth(), kRowHeight);
    cairo_fill(cr);
  }
  Cells(cells, strong);
  cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
  cairo_set_line_width(cr, 0.3);
  cairo_move_to(cr, pages_.left(), pages_.y() + kRowHeight - 2.0);
  cairo_line_to(cr, pages_.right(), pages_.y() + kRowHeight - 2.0);
  cairo_stroke(cr);
  pages_.Advance(kRowHeight);
}

void PdfTable::Cells(const std::vector<std::string>& cells, bool bold) {
  layout2d::TextPainter& text = pages_.text();
  text.SetFont(fontSize_, bold);
  const double pad = 3.0;
  double x = pages_.left();
  for (size_t i = 0; i < columns_.size(); ++i) {
    const double w = columns_[i].width * pages_.contentWidth();
    // A row may have fewer cells than there are columns; the rest stay blank, and surplus cells
    // are not drawn.
    if (i < cells.size() && !cells[i].empty()) {
      text.SetMaxWidth(w - 2 * pad);
      text.DrawAt(cells[i], {columns_[i].right ? x + w - pad : x + pad, pages_.y()}, columns_[i].right,
                  PlanStyle::kInk);
    }
    x += w;
  }
  // The painter belongs to the pages, so the last column's width limit must not stay set for
  // whatever is drawn next.
  text.SetMaxWidth(0);
}

}  // namespace documents
