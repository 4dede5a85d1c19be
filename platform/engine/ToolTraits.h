#pragma once
// What every tool of the catalog is, written once. Each row of the table
// names a tool as the catalog does and says everything a reader may ask of
// it: its kind, its family (wall, glass wall, railing, door opening, door,
// window, French window, floor), whether light passes (glazed), what kind
// of door it is, the opening it cuts in the wall (sill and head above the
// floor line), whether a door's leaf blocks light, the plan symbol that
// draws it and the CAD layer it goes on.
//
// Names match exactly first, in table order; then the rows marked byPart
// match any name containing their text ("承重墙" is a wall, "飘窗" a
// window). So a new tool named "推拉窗" gets its own exact row and is never
// taken for a window by the "窗" rule. A name no row matches is the Unknown
// row: nothing is drawn or built for it, and the readers log it.
//
// Adding a tool: one row here and its icon under assets/UI/Tools. Every
// enum below is switched on without a default, so a new value fails the
// build where a reader has not decided what to do with it.
//
// The table is static and read-only; Of() never fails.

#include <span>
#include <string_view>

#include "engine/ToolKind.h"

namespace engine {

enum class ToolFamily { Wall, GlassWall, Railing, DoorOpening, Door, Window, FrenchWindow, Floor, Unknown };

// How a door opens, for the plan's symbols.
enum class DoorKind { None, Opening, Single, Double, Sliding, Rolling };

// The plan symbol of a segment (its drawing in the PNG, PDF, SVG and DXF plans).
enum class PlanSymbol {
  None,        // nothing drawn
  WallBand,    // a filled band of wall thickness, mitred at corners
  GlassBand,   // a thin glazed band
  Gap,         // the jambs of an opening
  SingleLeaf,  // one leaf a quarter turn open, with its swing arc
  DoubleLeaf,  // two half leaves from both jambs
  SlidingLeaves,
  Shutter,     // a dashed line between the jambs
  WindowLines,
  FrenchWindowLines,
  RailingPosts,
  FloorEdge,
};

struct ToolTraits {
  // The heights of the openings the 3D model cuts, metres above the floor line.
  static constexpr float kDoorHead = 2.0f;             // every door and the door opening
  static constexpr float kGlassSingleDoorHead = 2.4f;  // the glass single door's frame
  static constexpr float kWindowSill = 0.9f;
  static constexpr float kWindowHead = 0.9f + 0.4f + 0.9f;  // sill, lower and upper pane
  static constexpr float kFrenchWindowHead = 2.0f;

  // CAD layers.
  static constexpr std::string_view kWallsLayer = "WALLS";
  static constexpr std::string_view kGlassWallsLayer = "GLASS_WALLS";
  static constexpr std::string_view kRailingsLayer = "RAILINGS";
  static constexpr std::string_view kDoorsLayer = "DOORS";
  static constexpr std::string_view kWindowsLayer = "WINDOWS";
  static constexpr std::string_view kFloorsLayer = "FLOORS";

  std::string_view name;
  bool byPart = false;  // also matches names containing `name`
  ToolKind kind = ToolKind::Unknown;
  ToolFamily family = ToolFamily::Unknown;
  bool glazed = false;      // light passes
  bool opaqueLeaf = false;  // a door whose leaf blocks light below its head
  DoorKind door = DoorKind::None;
  float sill = 0.0f;  // opening's bottom above the floor line; 0 for parts that are no opening
  float head = 0.0f;  // opening's top; 0 for parts that are no opening
  PlanSymbol symbol = PlanSymbol::None;
  std::string_view layer;  // CAD layer; empty for tools drawn on none

  // Doors, door openings, windows and French windows: they stand in a wall line.
  bool isOpening() const { return head > 0.0f; }
  bool isDoor() const { return door != DoorKind::None; }
  // Windows, French windows and glazed doors: the openings sunlight is counted for.
  bool letsSunIn() const { return isOpening() && glazed; }
  // Walls and the openings in them: their faces count as wall surface.
  bool isSolidWallLine() const { return family == ToolFamily::Wall || isOpening(); }
  // Anything standing in the wall line of a room (everything but floors and unknown tools).
  bool standsInWallLine() const { return symbol != PlanSymbol::None && symbol != PlanSymbol::FloorEdge; }

  static const ToolTraits& Of(std::string_view toolName);
  // Every row, the Unknown row last.
  static std::span<const ToolTraits> Table();
};

}  // namespace engine
