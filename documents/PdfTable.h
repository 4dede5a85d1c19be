#pragma once
// A table drawn at the pages' cursor: a bold header row with a rule under
// it, then rows in the body font with light rules between them. A row that
// no longer fits turns the page and repeats the header. A cell longer than
// its column wraps onto more lines (at spaces where it can, between any two
// Chinese characters) and its row grows to hold them: nothing is cut.

#include <string>
#include <vector>

#include "documents/ReportPages.h"

namespace documents {

struct TableColumn {
  std::string title;
  double width = 0.0;  // share of the content width; the shares should add up to 1
  bool right = false;  // numbers: right-aligned
};

class PdfTable {
 public:
  static constexpr double kRowHeight = 15.0;

  PdfTable(ReportPages& pages, std::vector<TableColumn> columns, double fontSize = ReportPages::kBodyFont);
  // Draws the header now (turning the page first when not even one row would follow).
  void Start();
  // `strong`: a total row, bold on a tinted band.
  void Row(const std::vector<std::string>& cells, bool strong = false);

  // `text` in lines no wider than `width` in the painter's current font.
  static std::vector<std::string> Wrap(layout2d::TextPainter& text, const std::string& cell, double width);

 private:
  // Each cell's lines, in the font of a row (bold or not).
  std::vector<std::vector<std::string>> Lines(const std::vector<std::string>& cells, bool bold);
  double HeightOf(const std::vector<std::vector<std::string>>& lines) const;
  void Cells(const std::vector<std::vector<std::string>>& lines, bool bold);

  ReportPages& pages_;
  std::vector<TableColumn> columns_;
  double fontSize_;
};

}  // namespace documents
