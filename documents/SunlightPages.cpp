/*
 * Lays out the sunlight section of the PDF report: the day rules, a table of windows and room
 * totals, the sun-path chart and the verdict note. The parts share the cursor of one ReportPages,
 * so the order of the calls is the order on paper. The table's columns and cells both follow the
 * report's list of days, and a day with a verdict takes one column more than a day without.
 */
#include "documents/SunlightPages.h"

#include "documents/PdfTable.h"
#include "documents/PlanEntities.h"
#include "documents/SunPathChart.h"
#include "quantities/ReportMarkdown.h"
#include "quantities/SunlightTable.h"
#include "quantities/TextFormat.h"

namespace documents {

// A const pointer at namespace scope has internal linkage by default; the extern declaration in
// the included header is what lets other sources link to it.
const char* const kVerdictExplained =
    "合格：该窗在标准日的规定时段内（真太阳时，大寒 08:00–16:00、冬至 09:00–15:00）直射日照累计达到规定时数"
    "（大寒不少于 3 或 2 小时，冬至不少于 1 小时）；否则为不合格。"
    "只计入本户墙体对窗的遮挡，未计周边建筑遮挡，因此合格只说明户型自身不挡光，不代表实际楼栋的日照。";

namespace {

using quantities::DaySun;
using quantities::TextFormat;

std::string Span(const DaySun& d) {
  if (d.minutes == 0) return "—";
  return quantities::SunlightTable::Spans(d, "–", ", ");
}

// Both lists are read by the same index, so sun needs an entry for each day, in the same order. A
// day yields hours, span and, if it has a verdict, the label; Table adds its columns by the same
// test, and the two must change together.
std::vector<std::string> DayCells(const std::vector<quantities::SunlightDay>& days, const std::vector<DaySun>& sun) {
  std::vector<std::string> cells;
  for (size_t i = 0; i < days.size(); ++i) {
    cells.push_back(TextFormat::Fixed(sun[i].hours(), 2));
    cells.push_back(Span(sun[i]));
    if (days[i].hasVerdict()) cells.push_back(quantities::ReportMarkdown::VerdictLabel(sun[i]));
  }
  return cells;
}

void Rules(ReportPages& pages, const quantities::Report& report) {
  const quantities::SunlightResult& sun = report.sunlight;
  pages.Heading("窗户日照");
  pages.Paragraph("位置：北纬 " + TextFormat::Fixed(sun.place.latitude, 4) + "°，东经 " +
                  TextFormat::Fixed(sun.place.longitude, 4) + "°；时间为当地真太阳时，逐分钟计算。");
  for (const quantities::SunlightDay& d : sun.days) {
    std::string line = d.label + " " + quantities::SunlightTable::DateText(d.date) + "：" +
                       TextFormat::Clock(d.firstMinute) + "–" + TextFormat::Clock(d.endMinute);
    if (d.hasVerdict()) line += "，不少于 " + TextFormat::Fixed(d.threshold, 0) + " 小时为合格";
    pages.Paragraph("• " + line);
  }
  pages.Advance(4.0);
}

void Table(ReportPages& pages, const quantities::Report& report) {
  const quantities::SunlightResult& sun = report.sunlight;
  // Widths in points, stretched or squeezed to the content width.
  std::vector<TableColumn> columns{{"房间", 52}, {"窗", 22, true}, {"名称", 64}, {"朝向", 44}};
  for (const quantities::SunlightDay& d : sun.days) {
    columns.push_back({d.label + " h", d.hasVerdict() ? 38.0 : 46.0, true});
    columns.push_back({"时段", 60});
    if (d.hasVerdict()) columns.push_back({"判定", 36});
  }
  // Widths become shares of the whole. With two verdict days the sum is 182 + 2 × 134 = 450, so
  // the 52-point room column gets about 0.116.
  double total = 0;
  for (const TableColumn& c : columns) total += c.width;
  for (TableColumn& c : columns) c.width /= total;
  // A chosen date adds three columns: a smaller font keeps the times whole.
  PdfTable table(pages, columns, sun.days.size() > 2 ? 8.0 : ReportPages::kBodyFont);
  table.Start();
  for (const quantities::WindowSun& w : sun.windows) {
    std::vector<std::string> cells{PlanEntities::RunName(report, w.room), std::to_string(w.window), w.tool,
                                   std::string(quantities::ReportMarkdown::CompassPoint(w.facing)) + " " +
                                       TextFormat::Fixed(w.facing, 0) + "°"};
    for (std::string& c : DayCells(sun.days, w.days)) cells.push_back(std::move(c));
    table.Row(cells);
  }
  for (const quantities::RoomSun& r : sun.rooms) {
    // The blank second and fourth cells keep four cells ahead of the day cells, so totals line up
    // under the window rows.
    std::vector<std::string> cells{PlanEntities::RunName(report, r.room), "", "合计 " + std::to_string(r.windows) + " 扇", ""};
    for (std::string& c : DayCells(sun.days, r.days)) cells.push_back(std::move(c));
    table.Row(cells, true);
  }
  if (sun.windows.empty()) table.Row({"无窗"});
  pages.Advance(10.0);
}

}  // namespace

void DrawSunlight(ReportPages& pages, const quantities::Report& report) {
  pages.Begin("窗户日照与太阳轨迹");
  Rules(pages, report);
  Table(pages, report);
  const SunPathChart chart(report);
  // The chart is built before its heading because the heading needs the height to keep together
  // with it.
  pages.Heading("太阳高度角与窗户朝向", chart.KeepHeight());
  chart.Draw(pages);
  pages.Advance(6.0);
  pages.Paragraph(std::string("判定说明：") + kVerdictExplained, 8.5);
}

}  // namespace documents
