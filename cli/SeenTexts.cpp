#include "SeenTexts.h"

#include <cstdio>
#include <algorithm>
#include <map>

#include "TextWidth.h"
#include "engine/OutsideText.h"

namespace cli {
namespace {

// A text as the terminal may show it on one line: line breaks as spaces,
// every other control character (a layout's name may hold any) escaped.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return engine::OutsideText::ForTerminal(text);
}

std::string Seconds(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", t);
  return buf;
}

}  // namespace

std::vector<SeenText> SeenTexts::From(const std::vector<scenario::TimelineEntry>& events) {
  std::vector<SeenText> texts;
  // Maps a text to its position in texts, which keeps the first-shown order. A position stays
  // valid when the vector grows; a pointer might not.
  std::map<std::string, size_t> index;
  for (const scenario::TimelineEntry& e : events) {
    auto it = index.find(e.text);
    if (it == index.end()) {
      if (!e.shown) continue;  // gone without having shown: nothing was seen
      it = index.emplace(e.text, texts.size()).first;
      texts.push_back({e.text, {}});
    }
    std::vector<SeenText::Stretch>& stretches = texts[it->second].stretches;
    // A negative gone marks the last stretch as still running, so a repeated show or hide changes
    // nothing: show 3.68, show 4.00, hide 6.95 gives the single stretch 3.68-6.95.
    const bool open = !stretches.empty() && stretches.back().gone < 0.0;
    if (e.shown && !open) stretches.push_back({e.time, -1.0});
    if (!e.shown && open) stretches.back().gone = e.time;
  }
  return texts;
}

void SeenTexts::Print(const std::vector<SeenText>& texts, std::ostream& out) {
  out << "What the user saw (" << texts.size() << " texts; seconds from the start, shown-gone)\n";
  // Texts in one column, padded to the longest short one.
  constexpr int kMaxColumn = 24;
  int column = 0;
  // The cap keeps one long text from widening the column for the rest; such a text still prints in
  // full and pushes its times to the right.
  for (const SeenText& t : texts) column = std::max(column, std::min(DisplayWidth(OneLine(t.text)), kMaxColumn));
  for (const SeenText& t : texts) {
    std::string when;
    for (const SeenText::Stretch& s : t.stretches) {
      if (!when.empty()) when += ", ";
      when += Seconds(s.shown) + "-" + (s.gone < 0.0 ? "" : Seconds(s.gone));
    }
    out << "  " << PadToWidth(OneLine(t.text), column) << "  " << when << "\n";
  }
}

void SeenTexts::PrintRaw(const std::vector<scenario::TimelineEntry>& events, std::ostream& out) {
  out << "Every show (+) and hide (-) of a text, in seconds\n";
  for (const scenario::TimelineEntry& e : events) {
    char time[32];
    std::snprintf(time, sizeof time, "  %7.2f ", e.time);
    out << time << (e.shown ? "+ " : "- ") << OneLine(e.text) << "\n";
  }
}

}  // namespace cli
