/*
 * Lays out and draws a table at the cursor of pages it shares with its caller. Start draws the
 * titles; Row turns the page when its height doesn't fit and calls Start again to repeat them.
 * Both wrap their cells with Lines, get the height to reserve from HeightOf, draw with Cells and
 * then advance the cursor. Call Start before the first Row, since Row draws the titles only after
 * a page turn.
 */
#include "documents/PdfTable.h"

#include <algorithm>

#include "layout2d/PlanStyle.h"

namespace documents {
namespace {

using layout2d::PlanStyle;

constexpr double kPad = 3.0;  // points left and right of a cell's text

// Pieces that a line may end after: a run of non-space ASCII with the
// spaces after it, or one other character (Chinese breaks anywhere).
std::vector<std::string> Pieces(const std::string& text) {
  // "Wall 3.20 m" gives "Wall ", "3.20 " and "m". Joined again, the pieces give back the text byte
  // for byte; spaces that follow no ASCII word form a piece of their own.
  std::vector<std::string> pieces;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t end = i + 1;
    if (c < 0x80) {
      while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80 && text[end] != ' ' && text[i] != ' ')
        ++end;
      while (end < text.size() && text[end] == ' ') ++end;
    } else {
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    pieces.push_back(text.substr(i, end - i));
    i = end;
  }
  return pieces;
}

// A piece wider than the line on its own: split between its characters.
std::vector<std::string> Characters(const std::string& piece) {
  std::vector<std::string> out;
  for (size_t i = 0; i < piece.size();) {
    size_t end = i + 1;
    while (end < piece.size() && (static_cast<unsigned char>(piece[end]) & 0xC0) == 0x80) ++end;
    out.push_back(piece.substr(i, end - i));
    i = end;
  }
  return out;
}

std::string TrimEnd(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Punctuation that belongs to the text before it.
bool ClosesAfter(const std::string& piece) {
  static const char* const kClosing[] = {"，", "。", "、", "）", "」", "』", "！", "？", "：", "；", ")", ",", ".", ";", ":"};
  for (const char* c : kClosing)
    if (piece == c) return true;
  return false;
}

}  // namespace

// Keeps a reference to the pages, which must outlive the table.
PdfTable::PdfTable(ReportPages& pages, std::vector<TableColumn> columns, double fontSize)
    : pages_(pages), columns_(std::move(columns)), fontSize_(fontSize) {}

std::vector<std::string> PdfTable::Wrap(layout2d::TextPainter& text, const std::string& cell, double width) {
  const std::string clean = layout2d::TextPainter::Clean(cell);
  // A column no wider than its padding leaves a width of zero or less; its text then stays on one
  // line instead of breaking after each character.
  if (width <= 0.0 || text.Measure(clean).x <= width) return {clean};
  std::vector<std::string> lines;
  std::vector<std::string> line;  // the pieces of the line being filled
  auto joined = [](const std::vector<std::string>& pieces) {
    std::string s;
    for (const std::string& p : pieces) s += p;
    return TrimEnd(s);
  };
  auto add = [&](const std::string& piece) {
    line.push_back(piece);
    // A lone piece is taken even when too wide, so a glyph wider than the column still gets a
    // line.
    if (line.size() == 1 || text.Measure(joined(line)).x <= width) return;
    line.pop_back();
    // Closing punctuation never starts a line: the character before it goes down with it.
    std::vector<std::string> next{piece};
    // With a single piece on the line nothing moves down, as that would leave an empty line
    // behind.
    if (ClosesAfter(piece) && line.size() > 1) {
      next.insert(next.begin(), line.back());
      line.pop_back();
    }
    lines.push_back(joined(line));
    line = next;
  };
  for (const std::string& piece : Pieces(clean)) {
    // Trailing spaces don't count against the width. A split piece carries on from the current
    // line, not from a new one.
    if (text.Measure(TrimEnd(piece)).x > width) {
      for (const std::string& c : Characters(piece)) add(c);
    } else {
      add(piece);
    }
  }
  if (!joined(line).empty()) lines.push_back(joined(line));
  return lines;
}

std::vector<std::vector<std::string>> PdfTable::Lines(const std::vector<std::string>& cells, bool bold) {
  layout2d::TextPainter& text = pages_.text();
  text.SetFont(fontSize_, bold);
  // One entry per column, because Cells indexes by column: missing cells stay empty and extra ones
  // are ignored.
  std::vector<std::vector<std::string>> lines(columns_.size());
  for (size_t i = 0; i < columns_.size() && i < cells.size(); ++i) {
    if (cells[i].empty()) continue;
    const double width = columns_[i].width * pages_.contentWidth() - 2 * kPad;
    // No glyph is wider than its em: a cell of few characters fits without measuring.
    size_t characters = 0;
    // Counts UTF-8 characters by skipping continuation bytes. At size 9 in 114 points, 12
    // characters need at most 108 and skip the measuring; 13 could need 117.
    for (char c : cells[i]) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    lines[i] = characters * fontSize_ <= width ? std::vector<std::string>{cells[i]} : Wrap(text, cells[i], width);
  }
  return lines;
}

double PdfTable::HeightOf(const std::vector<std::vector<std::string>>& lines) const {
  size_t most = 1;
  for (const auto& cell : lines) most = std::max(most, cell.size());
  // Cells steps its lines by the same 1.35, so change both together. Three lines at size 10 need
  // 15 + 2 * 13.5 = 42 points.
  return kRowHeight + (most - 1) * fontSize_ * 1.35;
}

void PdfTable::Start() {
  std::vector<std::string> titles;
  for (const TableColumn& c : columns_) titles.push_back(c.title);
  const auto lines = Lines(titles, true);
  const double height = HeightOf(lines);
  if (!pages_.Room(height + kRowHeight + 4.0)) pages_.Continue();
  Cells(lines, true);
  cairo_t* cr = pages_.cairo();
  cairo_set_source_rgb(cr, PlanStyle::kInk.r, PlanStyle::kInk.g, PlanStyle::kInk.b);
  cairo_set_line_width(cr, 0.7);
  cairo_move_to(cr, pages_.left(), pages_.y() + height - 1.5);
  cairo_line_to(cr, pages_.right(), pages_.y() + height - 1.5);
  cairo_stroke(cr);
  pages_.Advance(height + 1.0);
}

void PdfTable::Row(const std::vector<std::string>& cells, bool strong) {
  const auto lines = Lines(cells, strong);
  const double height = HeightOf(lines);
  if (!pages_.Room(height)) {
    pages_.Continue();
    Start();
  }
  cairo_t* cr = pages_.cairo();
  if (strong) {
    cairo_set_source_rgb(cr, PlanStyle::kFloor.r, PlanStyle::kFloor.g, PlanStyle::kFloor.b);
    // The band ends where the rule is drawn, and is filled before the text so that it lies under
    // it.
    cairo_rectangle(cr, pages_.left(), pages_.y() - 2.0, pages_.contentWidth(), height);
    cairo_fill(cr);
  }
  Cells(lines, strong);
  cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
  cairo_set_line_width(cr, 0.3);
  cairo_move_to(cr, pages_.left(), pages_.y() + height - 2.0);
  cairo_line_to(cr, pages_.right(), pages_.y() + height - 2.0);
  cairo_stroke(cr);
  pages_.Advance(height);
}

void PdfTable::Cells(const std::vector<std::vector<std::string>>& lines, bool bold) {
  layout2d::TextPainter& text = pages_.text();
  // Set again because a page turn in Row runs Start, which leaves the bold font set.
  text.SetFont(fontSize_, bold);
  double x = pages_.left();
  for (size_t i = 0; i < columns_.size(); ++i) {
    const double w = columns_[i].width * pages_.contentWidth();
    for (size_t k = 0; k < lines[i].size(); ++k)
      text.DrawAt(lines[i][k], {columns_[i].right ? x + w - kPad : x + kPad, pages_.y() + k * fontSize_ * 1.35},
                  columns_[i].right, PlanStyle::kInk);
    x += w;
  }
}

}  // namespace documents
