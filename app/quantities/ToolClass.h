#pragma once
// What a segment's tool name makes of it for the quantities and the
// sunlight, read from the tool traits (engine::ToolTraits): its family,
// whether light passes, and the opening it cuts in the wall. A value; no
// failure cases (an unknown name is Unknown).

#include <string>

#include "engine/ToolTraits.h"

namespace quantities {

// The tool families, as the reports name them (a floor segment counts as Unknown there).
using PartKind = engine::ToolFamily;

struct ToolClass {
  PartKind kind = PartKind::Unknown;
  bool glazed = false;      // light passes: glass walls, glass doors, windows, French windows
  bool opaqueLeaf = false;  // a door whose leaf blocks light below the lintel
  double sill = 0.0;  // bottom of the opening above the floor line, metres
  double top = 0.0;   // top of the opening; 0 for parts that are no opening
  const engine::ToolTraits* traits = &engine::ToolTraits::Of("");

  bool isOpening() const { return traits->isOpening(); }
  // Windows, French windows and glazed doors: the openings sunlight is counted for.
  bool letsSunIn() const { return traits->letsSunIn(); }
  // Tool classes whose wall face counts in the wall surface (solid walls and openings in them).
  bool isSolidWallLine() const { return traits->isSolidWallLine(); }

  static ToolClass Of(const std::string& toolName);
  // A single-precision constant of the model to the micrometre (2.7, not
  // 2.700000047..., and 2.2 for the window top 0.9f + 0.4f + 0.9f).
  static double Decimal(float value);
  // Stable machine name: "wall", "glassWall", "railing", "doorOpening", "door",
  // "window", "frenchWindow", "floor", "unknown".
  static const char* Key(PartKind kind);
  // Chinese name for people: 墙, 玻璃隔断墙, 栏杆, 门洞, 门, 窗, 落地窗, 地板, 其他.
  static const char* Label(PartKind kind);
};

}  // namespace quantities
