/*
 * Writes the header line and then one row per run, joining each run to its sunlight total by room
 * number. Every branch must write the same number of commas, or the later columns shift against
 * the header.
 */
#include "quantities/ReportCsv.h"

#include <sstream>

#include "quantities/SunlightTable.h"
#include "quantities/TextFormat.h"

namespace quantities {

std::string ReportCsv::Write(const Report& report) {
  using TF = TextFormat;
  std::ostringstream out;
  out << kHeader << "\n";
  for (const RoomQuantities& r : report.rooms) {
    double openingArea = 0.0;
    for (const OpeningQuantity& o : r.openings) openingArea += o.area;
    out << r.number << ',' << (r.closed ? "yes" : "no") << ',';
    // Both branches end after four commas, so an open run leaves four empty columns.
    if (r.closed)
      out << TF::Rounded(r.area, 2) << ',' << TF::Rounded(r.perimeter, 3) << ',' << TF::Rounded(r.wallSurface, 2)
          << ',' << TF::Rounded(r.volume, 3) << ',';
    else
      out << ",,,,";
    out << TF::Rounded(r.length, 3) << ',' << TF::Rounded(r.LengthOf(PartKind::Wall), 3) << ','
        << TF::Rounded(r.LengthOf(PartKind::GlassWall), 3) << ',' << TF::Rounded(r.LengthOf(PartKind::Railing), 3)
        << ',' << r.CountOf(PartKind::Door) << ',' << r.CountOf(PartKind::DoorOpening) << ','
        << r.CountOf(PartKind::Window) << ',' << r.CountOf(PartKind::FrenchWindow) << ','
        << TF::Rounded(openingArea, 2);
    // Stays null when the run has no sunlight entry, as when the analysis was skipped.
    const RoomSun* sun = nullptr;
    for (const RoomSun& rs : report.sunlight.rooms)
      if (rs.room == r.number) sun = &rs;
    // Days are looked up by key because the list may be empty or hold a chosen date too. The index
    // found also picks the entry in sun->days, so both lists must keep the same order.
    for (const char* key : {"dahan", "dongzhi"}) {
      out << ',';
      size_t i = 0;
      while (i < report.sunlight.days.size() && report.sunlight.days[i].key != key) ++i;
      if (sun && i < report.sunlight.days.size())
        out << TF::Rounded(sun->days[i].hours(), 2) << ',' << SunlightTable::Verdict(sun->days[i]);
      else
        out << ',';
    }
    // The name can be the layout's own free text, so it goes through CsvField.
    out << ',' << (r.closed ? kUnobstructedNote : "") << ',' << TF::CsvField(report.RunName(r.number)) << "\n";
  }
  return out.str();
}

}  // namespace quantities
