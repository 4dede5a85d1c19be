/*
 * Turns a report's sunlight result into rows, as CSV or as aligned text for a terminal. Both
 * writers walk the windows and then the room totals, pairing each entry's days with the result's
 * days by index, so the two lists must keep the same order. They share the helpers for dates,
 * verdicts and spells; the CSV quotes free text, while the terminal version shows its control
 * characters and pads by display columns.
 */
#include "quantities/SunlightTable.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/OutsideText.h"
#include "quantities/TextFormat.h"

namespace quantities {
namespace {

using TF = TextFormat;

// Columns of a text on a terminal: Chinese characters take three bytes and two columns.
size_t Columns(const std::string& s) {
  size_t columns = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and count them as
    // ASCII below.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // Continuation bytes (0x80 to 0xBF) add nothing, so 大寒, six bytes, counts four columns.
    if (c < 0x80) ++columns;
    else if (c >= 0xE0) columns += 2;
  }
  return columns;
}

std::string Pad(const std::string& s, size_t width, bool right = false) {
  const size_t columns = Columns(s);
  // The test comes before the subtraction because size_t would wrap. Text that is too wide is kept
  // whole and pushes the row out of line.
  const std::string fill(columns >= width ? 0 : width - columns, ' ');
  return right ? fill + s : s + fill;
}

}  // namespace

std::string SunlightTable::DateText(std::chrono::year_month_day date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

const char* SunlightTable::Verdict(const DaySun& day) {
  // An empty optional means no verdict, which must stay distinct from a stored false.
  if (!day.pass) return "";
  return *day.pass ? "pass" : "fail";
}

std::string SunlightTable::Spans(const DaySun& day, const char* dash, const char* separator) {
  std::string text;
  for (const SunSpan& span : day.spans) {
    if (!text.empty()) text += separator;
    // The end is exclusive, so a span of 480 to 667 reads 08:00-11:07.
    text += TF::Clock(span.first) + dash + TF::Clock(span.end);
  }
  return text;
}

std::string SunlightTable::Csv(const Report& report) {
  const SunlightResult& sun = report.sunlight;
  std::ostringstream out;
  out << kCsvHeader << "\n";
  auto row = [&](int room, const std::string& window, const std::string& tool, const std::string& facing,
                 const SunlightDay& day, const DaySun& d) {
    // Spells are joined by spaces, which keeps that field free of commas without quoting. Eight
    // hours come out as "8" here but as "8.00" in the text table.
    out << room << ',' << window << ',' << TF::CsvField(tool) << ',' << facing << ',' << day.key << ','
        << DateText(day.date) << ',' << TF::Rounded(d.hours(), 2) << ',' << TF::Clock(d.firstMinute) << ','
        << TF::Clock(d.lastMinute) << ',' << Verdict(d) << ',' << Spans(d, "-", " ") << ','
        << TF::CsvField(report.RunName(room)) << "\n";
  };
  for (const WindowSun& w : sun.windows)
    for (size_t i = 0; i < sun.days.size(); ++i)
      row(w.room, std::to_string(w.window), w.tool, TF::Fixed(w.facing, 2), sun.days[i], w.days[i]);
  for (const RoomSun& r : sun.rooms)
    for (size_t i = 0; i < sun.days.size(); ++i) row(r.room, "", "", "", sun.days[i], r.days[i]);
  return out.str();
}

std::string SunlightTable::Text(const Report& report) {
  const SunlightResult& sun = report.sunlight;
  std::ostringstream out;
  // For a terminal: the layout's texts with their control characters shown.
  using engine::OutsideText;
  out << "Sunlight of " << (report.header.name.empty() ? "the layout" : OutsideText::ForTerminal(report.header.name))
      << " at latitude "
      << TF::Fixed(sun.place.latitude, 4) << ", longitude " << TF::Fixed(sun.place.longitude, 4)
      << ", in local apparent solar time, " << kUnobstructedNote << "\n";
  for (const SunlightDay& day : sun.days) {
    out << "  " << day.key << " (" << day.label << ") " << DateText(day.date) << ": " << TF::Clock(day.firstMinute)
        << "-" << TF::Clock(day.endMinute);
    if (day.hasVerdict()) out << ", pass from " << TF::Fixed(day.threshold, 0) << " h";
    out << "\n";
  }
  // Five columns hold the heading and one space; a longer name widens the column by its own width
  // plus two. The width is measured on the escaped name, since that is what gets printed.
  size_t roomWidth = 5;
  for (const RoomSun& r : sun.rooms)
    roomWidth = std::max(roomWidth, Columns(OutsideText::ForTerminal(report.RunName(r.room))) + 2);
  // These widths must match those in the row lambda below. Right-aligned columns end flush, so two
  // spaces follow them.
  out << Pad("room", roomWidth) << Pad("window", 7) << Pad("tool", 11) << Pad("facing", 8, true) << "  " << Pad("day", 8)
      << Pad("date", 11) << Pad("hours", 6, true) << "  " << Pad("first", 6) << Pad("last", 6) << Pad("verdict", 8) << "spans\n";
  auto row = [&](const std::string& room, const std::string& window, const std::string& tool,
                 const std::string& facing, const SunlightDay& day, const DaySun& d) {
    // A day without sun has -1 for both times; Clock makes that empty and Pad still fills the
    // column. Spells come last because their length varies.
    out << Pad(room, roomWidth) << Pad(window, 7) << Pad(tool, 11) << Pad(facing, 8, true) << "  " << Pad(day.key, 8)
        << Pad(DateText(day.date), 11) << Pad(TF::Fixed(d.hours(), 2), 6, true) << "  "
        << Pad(TF::Clock(d.firstMinute), 6) << Pad(TF::Clock(d.lastMinute), 6) << Pad(Verdict(d), 8)
        << Spans(d, "-", ", ") << "\n";
  };
  for (const WindowSun& w : sun.windows)
    for (size_t i = 0; i < sun.days.size(); ++i)
      row(OutsideText::ForTerminal(report.RunName(w.room)), std::to_string(w.window), OutsideText::ForTerminal(w.tool),
          TF::Fixed(w.facing, 1), sun.days[i], w.days[i]);
  for (const RoomSun& r : sun.rooms)
    for (size_t i = 0; i < sun.days.size(); ++i)
      row(OutsideText::ForTerminal(report.RunName(r.room)), "total", "", "", sun.days[i], r.days[i]);
  // Closed rooms without such openings still have their total rows above this note.
  if (sun.windows.empty()) out << "(no window, French window or glazed door in a closed run)\n";
  return out.str();
}

}  // namespace quantities
