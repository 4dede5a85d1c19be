#pragma once
// Hours of direct sun on every window, French window and glazed door of the
// closed runs, day by day.
//
// A window's facing is its outward normal (away from the room's inside) as
// a compass bearing. At each minute of a day's band the sun counts when it
// is above the horizon, in front of the window's plane, and the straight
// line to it from each of kSamples points across the window's outer face
// (at sill height, just outside the glass, where the room model stands the
// wall: outside the measured line) passes no solid of the layout's room
// model: walls, lintels, sills, the walls above windows, opaque door leaves,
// railing bases and the joints that close every corner between walls, as
// high as the 3D model builds them. Glass, unknown tools and everything
// outside the layout let light through: neighbouring buildings are unknown,
// so every result is "unobstructed by other buildings".
//
// A room's total counts the minutes in which any of its windows has sun.
// Pure computation; the result owns everything.

#include <optional>
#include <string>
#include <vector>

#include "quantities/LayoutQuantities.h"
#include "quantities/SunPath.h"
#include "room/RoomModel.h"

namespace quantities {

inline constexpr const char* kUnobstructedNote = "unobstructed by other buildings";
inline constexpr const char* kUnobstructedNoteZh = "未计周边建筑遮挡";

// A spell of unbroken sun, in minutes of apparent time; `end` is the end of
// its last minute.
struct SunSpan {
  int first = 0;
  int end = 0;
  bool operator==(const SunSpan&) const = default;
};

struct DaySun {
  int minutes = 0;        // minutes with sun in the band
  int firstMinute = -1;   // start of the first sunny minute (apparent time), -1 without sun
  int lastMinute = -1;    // end of the last sunny minute
  std::vector<SunSpan> spans;  // every spell of sun, in order; the sun may leave and come back
  std::optional<bool> pass;      // against the day's threshold; none for a chosen date
  std::vector<bool> sunny;       // per minute of the band
  std::vector<bool> inFront;     // per minute: sun up and in front of the plane, blocked or not
  double hours() const { return minutes / 60.0; }
};

struct WindowSun {
  int room = 0;    // the run's number
  int window = 0;  // the opening's number in the room's openings list (doors and openings counted too)
  std::string tool;
  PartKind kind = PartKind::Window;
  double width = 0.0;
  double facing = 0.0;  // outward bearing, degrees clockwise from north
  PlanXZ a, b;          // the segment in plan
  std::vector<DaySun> days;  // one per analysed day, in the given order
};

struct RoomSun {
  int room = 0;
  int windows = 0;
  std::vector<DaySun> days;  // union of the room's windows
};

struct SunlightResult {
  SunPlace place;
  std::vector<SunlightDay> days;
  std::vector<WindowSun> windows;
  std::vector<RoomSun> rooms;  // closed runs only
};

class SunlightAnalysis {
 public:
  static constexpr int kSamples = 3;  // across the window at 10 %, 50 % and 90 % of its width

  static SunlightResult Analyse(const std::vector<RoomQuantities>& rooms, WallDimensions walls,
                                const SunPlace& place, const std::vector<SunlightDay>& days);

  // The room model whose solids shade the windows: every run of `rooms`,
  // open ones too, one wall per segment in order.
  static room::RoomModel ShadingModel(const std::vector<RoomQuantities>& rooms, WallDimensions walls);

  // Outward unit normal (plan) of segment i of a closed room.
  static PlanXZ OutwardNormal(const RoomQuantities& room, size_t i);
  // The same for every segment of the room at once, in order: the even-odd
  // tests read the ring's edges by strips, so a room of n segments costs
  // about n steps rather than n * n.
  static std::vector<PlanXZ> OutwardNormals(const RoomQuantities& room);
};

}  // namespace quantities
