/*
 * Builds the whole report as one ordered JSON tree and prints it indented. Write sets the layout,
 * units and day definitions, Room adds one object per run, and Day formats the sunlight of one
 * window or room on one day. Keys come out in the order they are assigned, so moving an assignment
 * changes the output. Sunlight results are matched to rooms by number and to days by index.
 */
#include "quantities/ReportJson.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "quantities/SunlightTable.h"
#include "quantities/TextFormat.h"

namespace quantities {
namespace {

using nlohmann::ordered_json;

// A float of the layout file as the decimal stored there (30.46099, not 30.4609909...).
double Stored(float value) { return TextFormat::FloatDecimal(value); }


// One day's result for a window or for a whole room. A negative first or last minute means no sun
// and becomes null, and so does the verdict on a day that has none, so a reader can tell "no
// verdict" from "fail".
ordered_json Day(const SunlightDay& day, const DaySun& d) {
  ordered_json j;
  j["day"] = day.key;
  j["date"] = SunlightTable::DateText(day.date);
  j["hours"] = TextFormat::Round(d.hours(), 2);
  j["minutes"] = d.minutes;
  j["first"] = d.firstMinute < 0 ? ordered_json(nullptr) : ordered_json(TextFormat::Clock(d.firstMinute));
  j["last"] = d.lastMinute < 0 ? ordered_json(nullptr) : ordered_json(TextFormat::Clock(d.lastMinute));
  j["verdict"] = d.pass ? ordered_json(*d.pass ? "pass" : "fail") : ordered_json(nullptr);
  // Created as an array so that a day without sun gives [] and not null; the lists below do the
  // same.
  ordered_json spans = ordered_json::array();
  // Each inner list is two pairs that start with a string, which nlohmann turns into an object
  // with "from" and "to".
  for (const SunSpan& s : d.spans) spans.push_back({{"from", TextFormat::Clock(s.first)}, {"to", TextFormat::Clock(s.end)}});
  j["spans"] = spans;
  return j;
}

// An open run has no area, perimeter, wallSurface, volume or sunlight keys at all, so readers must
// test `closed` or the key's presence and not look for null.
ordered_json Room(const RoomQuantities& r, const std::string& name, const SunlightResult& sun) {
  ordered_json j;
  j["number"] = r.number;
  j["name"] = name;
  j["group"] = r.groupID;
  j["closed"] = r.closed;
  if (r.closed) {
    j["area"] = TextFormat::Round(r.area, 2);
    j["perimeter"] = TextFormat::Round(r.perimeter, 3);
    j["wallSurface"] = TextFormat::Round(r.wallSurface, 2);
    j["volume"] = TextFormat::Round(r.volume, 3);
  }
  j["length"] = TextFormat::Round(r.length, 3);
  ordered_json lengths = ordered_json::object(), counts = ordered_json::object();
  // Kinds without a segment are left out of both objects, so the two carry the same keys. A run of
  // four walls and one door lists just those two kinds.
  for (int k = 0; k < kPartKinds; ++k) {
    if (r.countByKind[k] == 0) continue;
    lengths[ToolClass::Key(static_cast<PartKind>(k))] = TextFormat::Round(r.lengthByKind[k], 3);
    counts[ToolClass::Key(static_cast<PartKind>(k))] = r.countByKind[k];
  }
  j["lengthByKind"] = lengths;
  j["countByKind"] = counts;
  ordered_json openings = ordered_json::array();
  for (const OpeningQuantity& o : r.openings) {
    ordered_json oj;
    oj["number"] = o.number;
    oj["tool"] = o.tool;
    oj["kind"] = ToolClass::Key(o.cls.kind);
    oj["glazed"] = o.cls.glazed;
    oj["width"] = TextFormat::Round(o.width, 3);
    oj["sill"] = TextFormat::Round(o.sill, 3);
    oj["height"] = TextFormat::Round(o.height, 3);
    oj["area"] = TextFormat::Round(o.area, 2);
    openings.push_back(oj);
  }
  j["openings"] = openings;
  // Open runs end here, before the sunlight part.
  if (!r.closed) return j;

  ordered_json windows = ordered_json::array();
  // sun.windows covers the whole layout, so each room picks out its own by number.
  for (const WindowSun& w : sun.windows) {
    if (w.room != r.number) continue;
    ordered_json wj;
    wj["window"] = w.window;
    wj["tool"] = w.tool;
    wj["kind"] = ToolClass::Key(w.kind);
    wj["width"] = TextFormat::Round(w.width, 3);
    wj["facing"] = TextFormat::Round(w.facing, 2);
    ordered_json days = ordered_json::array();
    // w.days must hold one entry for each analysed day, in the order of sun.days; the index is the
    // only link between them.
    for (size_t i = 0; i < sun.days.size(); ++i) days.push_back(Day(sun.days[i], w.days[i]));
    wj["days"] = days;
    windows.push_back(wj);
  }
  // Stays [] when the analysis has no entry for this room.
  ordered_json total = ordered_json::array();
  for (const RoomSun& rs : sun.rooms)
    if (rs.room == r.number)
      for (size_t i = 0; i < sun.days.size(); ++i) total.push_back(Day(sun.days[i], rs.days[i]));
  j["sunlight"] = {{"windows", windows}, {"total", total}};
  return j;
}

}  // namespace

std::string ReportJson::Write(const Report& report) {
  ordered_json j;
  j["schema"] = kSchema;
  j["layout"] = {{"name", report.header.name},
                 {"address", report.header.address},
                 {"time", report.header.dateTime},
                 {"northAngle", Stored(report.header.angle)},
                 {"latitude", Stored(report.header.latitude)},
                 {"longitude", Stored(report.header.longitude)}};
  j["units"] = {{"length", "m"}, {"area", "m2"}, {"volume", "m3"}, {"angle", "deg"}, {"time", "h"}};
  j["wallHeight"] = TextFormat::Round(report.walls.height, 3);
  j["wallThickness"] = TextFormat::Round(report.walls.thickness, 3);
  ordered_json days = ordered_json::array();
  // The day definitions are written once here, with window and threshold; the rooms refer to them
  // by the key in "day". Without the analysis the list is empty but the "sunlight" object is still
  // there.
  for (const SunlightDay& d : report.sunlight.days) {
    ordered_json dj;
    dj["day"] = d.key;
    dj["date"] = SunlightTable::DateText(d.date);
    dj["from"] = TextFormat::Clock(d.firstMinute);
    dj["to"] = TextFormat::Clock(d.endMinute);
    // Null for a day that is reported without a verdict.
    dj["threshold"] = d.hasVerdict() ? ordered_json(d.threshold) : ordered_json(nullptr);
    days.push_back(dj);
  }
  j["sunlight"] = {{"note", kUnobstructedNote}, {"solarTime", "local apparent"}, {"days", days}};
  ordered_json rooms = ordered_json::array();
  for (const RoomQuantities& r : report.rooms) rooms.push_back(Room(r, report.RunName(r.number), report.sunlight));
  j["rooms"] = rooms;
  // dump throws if a string is not valid UTF-8, so the layout's name, address and time must be.
  return j.dump(2) + "\n";
}

}  // namespace quantities
