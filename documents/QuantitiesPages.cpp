/*
 * Draws the room quantities and then the schedule of openings, one below the other from a freshly
 * begun page. Each section writes its heading, starts a PdfTable, feeds it one row per run or
 * opening and closes with a summary row. Both tables name a run through PlanEntities::RunName, so
 * a reader can match them with each other and with the drawing.
 */
#include "documents/QuantitiesPages.h"

#include "documents/PdfTable.h"
#include "documents/PlanEntities.h"
#include "quantities/TextFormat.h"

namespace documents {

using quantities::PartKind;
using quantities::TextFormat;

namespace {

std::string Metres(double value) { return TextFormat::Fixed(value, 2); }
// Zero is left blank, so the counts that matter stand out.
std::string Count(int n) { return n ? std::to_string(n) : ""; }

void Rooms(ReportPages& pages, const quantities::Report& report) {
  pages.Heading("房间工程量");
  pages.Paragraph("层高 " + Metres(report.walls.height) + " m，墙厚 " + Metres(report.walls.thickness) +
                  " m。墙面积为实墙（含其中门窗所在墙段）长度乘层高，扣除门窗洞口面积；体积为面积乘层高。");
  // Cells are matched to these columns by position, so a change here needs the same change in both
  // Row calls below. The widths add up to 1.
  PdfTable table(pages, {{"房间", 0.10},
                         {"闭合", 0.06},
                         {"面积 m²", 0.11, true},
                         {"周长 m", 0.10, true},
                         {"墙面积 m²", 0.12, true},
                         {"体积 m³", 0.11, true},
                         {"长度 m", 0.10, true},
                         {"门", 0.06, true},
                         {"门洞", 0.07, true},
                         {"窗", 0.06, true},
                         {"落地窗", 0.11, true}});
  table.Start();
  for (const quantities::RoomQuantities& r : report.rooms) {
    // An open run encloses nothing, so it shows only its length and its counts of openings.
    const bool c = r.closed;
    table.Row({PlanEntities::RunName(report, r.number), c ? "是" : "否",
               c ? Metres(r.area) : "", c ? Metres(r.perimeter) : "", c ? Metres(r.wallSurface) : "",
               c ? Metres(r.volume) : "", Metres(r.length), Count(r.CountOf(PartKind::Door)),
               Count(r.CountOf(PartKind::DoorOpening)), Count(r.CountOf(PartKind::Window)),
               Count(r.CountOf(PartKind::FrenchWindow))});
  }
  // Sums closed runs only, the same ones whose rows show these values.
  double wall = 0, volume = 0;
  for (const quantities::RoomQuantities& r : report.rooms)
    if (r.closed) wall += r.wallSurface, volume += r.volume;
  table.Row({"合计", std::to_string(report.ClosedRooms()) + " 间", Metres(report.TotalArea()), "", Metres(wall),
             Metres(volume), "", "", "", "", ""},
            true);
  pages.Advance(10.0);
}

void Openings(ReportPages& pages, const quantities::Report& report) {
  pages.Heading("门窗表");
  PdfTable table(pages, {{"房间", 0.12},
                         {"编号", 0.08, true},
                         {"名称", 0.22},
                         {"类别", 0.12},
                         {"宽 m", 0.11, true},
                         {"离地 m", 0.11, true},
                         {"高 m", 0.11, true},
                         {"面积 m²", 0.13, true}});
  table.Start();
  int count = 0;
  double area = 0;
  for (const quantities::RoomQuantities& r : report.rooms)
    for (const quantities::OpeningQuantity& o : r.openings) {
      table.Row({PlanEntities::RunName(report, r.number),
                 std::to_string(o.number), o.tool, quantities::ToolClass::Label(o.cls.kind), Metres(o.width),
                 Metres(o.sill), Metres(o.height), Metres(o.area)});
      ++count;
      // The full values are summed and only the total is rounded: three openings of 1.234 m² read
      // 1.23 each but add up to 3.70.
      area += o.area;
    }
  // The single cell fills the first column and the others stay blank.
  if (count == 0) table.Row({"无门窗"});
  else table.Row({"合计", "", std::to_string(count) + " 处", "", "", "", "", Metres(area)}, true);
}

}  // namespace

void DrawQuantities(ReportPages& pages, const quantities::Report& report) {
  pages.Begin("房间工程量与门窗");
  Rooms(pages, report);
  Openings(pages, report);
}

}  // namespace documents
