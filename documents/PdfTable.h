#pragma once
// A table drawn at the pages' cursor: a bold header row with a rule under
// it, then rows in the body font with light rules between them. A row that
// no longer fits turns the page and repeats the header. Cells longer than
// their column are cut with an ellipsis.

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

 private:
  void Cells(const std::vector<std::string>& cells, bool bold);

  ReportPages& pages_;
  std::vector<TableColumn> columns_;
  double fontSize_;
};

}  // namespace documents
