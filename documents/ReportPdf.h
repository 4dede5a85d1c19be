#pragma once
// The report as an A4 PDF for people, drawn with Cairo and Pango, Chinese
// labels throughout:
//   page 1      the floor plan on A4 (portrait or landscape) at the largest
//               standard scale that holds it, with its title block
//   page 2      the quantities of every room and the list of openings
//   page 3      the sunlight of every window on the standard days, the
//               sun-path chart of the place and what the verdicts mean
// A table too long for its page continues on the next, so a large layout
// gives more pages in the same order.
//
// Failure (Cairo cannot make or finish the document) gives empty bytes and
// one log line.

#include <cstdint>
#include <vector>

#include "quantities/Report.h"

namespace documents {

class ReportPdf {
 public:
  static std::vector<std::uint8_t> Render(const quantities::Report& report);
};

}  // namespace documents
