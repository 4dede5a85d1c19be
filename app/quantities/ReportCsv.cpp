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
    if (r.closed)
      out << TF::Exact(r.area) << ',' << TF::Exact(r.perimeter) << ',' << TF::Exact(r.wallSurface) << ','
          << TF::Exact(r.volume) << ',';
    else
      out << ",,,,";
    out << TF::Exact(r.length) << ',' << TF::Exact(r.LengthOf(PartKind::Wall)) << ','
        << TF::Exact(r.LengthOf(PartKind::GlassWall)) << ',' << TF::Exact(r.LengthOf(PartKind::Railing)) << ','
        << r.CountOf(PartKind::Door) << ',' << r.CountOf(PartKind::DoorOpening) << ','
        << r.CountOf(PartKind::Window) << ',' << r.CountOf(PartKind::FrenchWindow) << ',' << TF::Exact(openingArea);
    const RoomSun* sun = nullptr;
    for (const RoomSun& rs : report.sunlight.rooms)
      if (rs.room == r.number) sun = &rs;
    for (const char* key : {"dahan", "dongzhi"}) {
      out << ',';
      size_t i = 0;
      while (i < report.sunlight.days.size() && report.sunlight.days[i].key != key) ++i;
      if (sun && i < report.sunlight.days.size())
        out << TF::Exact(sun->days[i].hours()) << ',' << SunlightTable::Verdict(sun->days[i]);
      else
        out << ',';
    }
    out << ',' << (r.closed ? kUnobstructedNote : "") << "\n";
  }
  return out.str();
}

}  // namespace quantities
