/*
 * Writes the report as Markdown in one pass: heading and site data, then tables of rooms, openings
 * and sunlight. Text that comes from the layout goes through Cell before it is written, because a
 * raw pipe or line break would split a table row. The sunlight table grows by three columns per
 * analysed day, and its header, alignment row and data rows must agree on that count.
 */
#include "quantities/ReportMarkdown.h"

#include <cmath>
#include <sstream>

#include "quantities/SunlightTable.h"
#include "quantities/TextFormat.h"

namespace quantities {
namespace {

using TF = TextFormat;

// A text of the layout as Markdown that renders as exactly that text, in a
// table cell or in running text: HTML's special characters as entities (no
// tag, no raw HTML), Markdown's as backslash escapes (no emphasis, link,
// image, code or strike-through, no cell break), line breaks as blanks.
std::string Cell(const std::string& text) {
  // Works byte by byte. The bytes of a multi-byte UTF-8 character are all above the ASCII range,
  // so Chinese text passes through the default case unchanged. A carriage return and line feed
  // pair becomes two blanks.
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n':
      case '\r':
      case '\t': out += ' '; break;
      case '\\': case '`': case '*': case '_': case '[': case ']': case '(': case ')':
      case '|': case '~': case '!': case '#':
        out += '\\';
        out += c;
        break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

// The 22.5 degree shift centres each 45 degree sector on its point: 350 becomes 12.5 after the
// wrap, index 0, 北. The last modulo handles negative bearings: -30 gives -7.5, floor -1, then
// index 7, 西北.
const char* ReportMarkdown::CompassPoint(double bearing) {
  static const char* const kPoints[] = {"北", "东北", "东", "东南", "南", "西南", "西", "西北"};
  const int i = static_cast<int>(std::floor(std::fmod(bearing + 22.5, 360.0) / 45.0));
  return kPoints[(i % 8 + 8) % 8];
}

// Empty, not 不合格, on a day without a verdict, so its table cell stays blank.
const char* ReportMarkdown::VerdictLabel(const DaySun& day) {
  if (!day.pass) return "";
  return *day.pass ? "合格" : "不合格";
}

std::string ReportMarkdown::Write(const Report& report) {
  std::ostringstream out;
  const Header& h = report.header;
  out << "# " << Cell(h.name.empty() ? "未命名" : h.name) << "：房间工程量与日照\n\n";
  out << "- 地址：" << Cell(h.address.empty() ? "—" : h.address) << "\n";
  out << "- 时间：" << Cell(h.dateTime.empty() ? "—" : h.dateTime) << "\n";
  out << "- 位置：北纬 " << TF::Fixed(h.latitude, 4) << "°，东经 " << TF::Fixed(h.longitude, 4) << "°\n";
  out << "- 层高 " << TF::Fixed(report.walls.height, 2) << " m，墙厚 " << TF::Fixed(report.walls.thickness, 2)
      << " m\n\n";

  out << "## 房间\n\n| 房间 | 闭合 | 面积 m² | 周长 m | 墙面积 m² | 体积 m³ | 长度 m | 门 | 门洞 | 窗 | 落地窗 |\n"
      << "|---|:---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
  for (const RoomQuantities& r : report.rooms) {
    out << "| " << Cell(report.RunName(r.number)) << " | " << (r.closed ? "是" : "否") << " | ";
    // Both branches fill the same four cells; an open run gets them blank, where zeros would read
    // as measured values.
    if (r.closed)
      out << TF::Fixed(r.area, 2) << " | " << TF::Fixed(r.perimeter, 2) << " | " << TF::Fixed(r.wallSurface, 2)
          << " | " << TF::Fixed(r.volume, 2);
    else
      out << " |  |  | ";
    out << " | " << TF::Fixed(r.length, 2) << " | " << r.CountOf(PartKind::Door) << " | "
        << r.CountOf(PartKind::DoorOpening) << " | " << r.CountOf(PartKind::Window) << " | "
        << r.CountOf(PartKind::FrenchWindow) << " |\n";
  }
  out << "\n合计面积 " << TF::Fixed(report.TotalArea(), 2) << " m²（" << report.ClosedRooms() << " 个闭合房间）\n\n";

  out << "## 门窗\n\n| 房间 | 编号 | 名称 | 宽 m | 离地 m | 高 m | 面积 m² |\n|---|---:|---|---:|---:|---:|---:|\n";
  // An opening's number restarts in each room, so only the room name and number together identify
  // it.
  for (const RoomQuantities& r : report.rooms)
    for (const OpeningQuantity& o : r.openings)
      out << "| " << Cell(report.RunName(r.number)) << " | " << o.number << " | " << Cell(o.tool) << " | " << TF::Fixed(o.width, 2)
          << " | " << TF::Fixed(o.sill, 2) << " | " << TF::Fixed(o.height, 2) << " | " << TF::Fixed(o.area, 2)
          << " |\n";

  const SunlightResult& sun = report.sunlight;
  out << "\n## 日照（当地真太阳时，" << kUnobstructedNoteZh << "）\n\n";
  for (const SunlightDay& d : sun.days) {
    out << "- " << d.label << " " << SunlightTable::DateText(d.date) << "，" << TF::Clock(d.firstMinute) << "–"
        << TF::Clock(d.endMinute);
    // The pass rule is added only for days that are judged; a day without a verdict shows its date
    // and hours alone.
    if (d.hasVerdict()) out << "，不少于 " << TF::Fixed(d.threshold, 0) << " 小时为合格";
    out << "\n";
  }
  out << "\n| 房间 | 窗 | 名称 | 朝向 |";
  // Each day adds hours, spans and verdict to the four fixed columns, so two days make ten. The
  // alignment row below must add three as well, or the table does not render.
  for (const SunlightDay& d : sun.days) out << " " << d.label << " h | " << d.label << " 时段 | 判定 |";
  out << "\n|---|---:|---|---|";
  for (size_t i = 0; i < sun.days.size(); ++i) out << "---:|---|---|";
  out << "\n";
  // Finishes a row the caller has opened: the caller writes the first four cells up to their
  // closing bar, and this adds three cells per day and the line break. It runs over the row's own
  // list, which must be as long as sun.days to fit the header.
  auto days = [&](const std::vector<DaySun>& ds) {
    for (const DaySun& d : ds) {
      out << " " << TF::Fixed(d.hours(), 2) << " | ";
      out << SunlightTable::Spans(d, "–", ", ");
      out << " | " << VerdictLabel(d) << " |";
    }
    out << "\n";
  };
  // All window rows come first, then one 合计 row per room with the name and facing cells blank.
  // Without the analysis both loops add nothing and only the headings remain.
  for (const WindowSun& w : sun.windows) {
    out << "| " << Cell(report.RunName(w.room)) << " | " << w.window << " | " << Cell(w.tool) << " | " << CompassPoint(w.facing) << " "
        << TF::Fixed(w.facing, 0) << "° |";
    days(w.days);
  }
  for (const RoomSun& r : sun.rooms) {
    out << "| " << Cell(report.RunName(r.room)) << " | 合计 |  |  |";
    days(r.days);
  }
  out << "\n日照时数为窗外表面各采样点均直接受照的时间；仅计本户模型自身的墙体遮挡，" << kUnobstructedNoteZh
      << "（" << kUnobstructedNote << "）。\n";
  return out.str();
}

}  // namespace quantities
