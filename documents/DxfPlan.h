#pragma once
// The plan of a report as a DXF 2000 drawing (dxflib), in metres
// ($INSUNITS 6), with the layers of PlanEntities. Texts outside ASCII are
// written as \U+XXXX escapes: DXF 2000 readers take raw bytes in a Latin
// code page, so UTF-8 Chinese would come back garbled.
//
// The drawing is made in memory (no scratch file): Write always gives the
// text; `error` is kept for callers and never set.

#include <optional>
#include <string>
#include <string_view>

#include "documents/PlanEntities.h"

namespace documents {

class DxfPlan {
 public:
  static constexpr int kUnitsMetres = 6;  // $INSUNITS

  static std::optional<std::string> Write(const PlanEntities& plan, std::string& error);
  // ASCII as it is but its control characters (line breaks included) as
  // blanks, every other code point as \U+XXXX (beyond U+FFFF and invalid
  // UTF-8: '?').
  static std::string Escape(std::string_view utf8);
};

}  // namespace documents
