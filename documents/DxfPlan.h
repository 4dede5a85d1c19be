#pragma once
// The plan of a report as a DXF 2000 drawing (dxflib), in metres
// ($INSUNITS 6), with the layers of PlanEntities and the dimensions as
// aligned dimension entities, each drawn in its own block. DXF 2000 texts
// are bytes in the drawing's code page: the drawing says ANSI_936 (GBK),
// which every CAD reader maps, and Chinese is written in it; a character
// GBK lacks is written as a \U+XXXX escape. The drawing audits clean: the
// objects name their owners.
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
  // The text style's font: 宋体 (SimSun), which carries Chinese and comes
  // with every Chinese Windows; CAD programs without it substitute their own.
  static constexpr const char* kFontFile = "simsun.ttc";

  static constexpr const char* kCodePage = "ANSI_936";

  static std::optional<std::string> Write(const PlanEntities& plan, std::string& error);
  // UTF-8 text in the drawing's code page (GBK); what GBK lacks as Escape does.
  static std::string Encode(std::string_view utf8);
  // ASCII as it is but its control characters (line breaks included) as
  // blanks, every other code point as \U+XXXX (beyond U+FFFF and invalid
  // UTF-8: '?').
  static std::string Escape(std::string_view utf8);
};

}  // namespace documents
