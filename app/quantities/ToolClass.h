#pragma once
// What a segment's tool name makes of it for the quantities and the
// sunlight: its kind, whether light passes, and the height of the opening
// it cuts in the wall. The kind follows the 3D model's element dispatch and
// the heights are the ones its builders use, so a report and the 3D view
// never disagree. A value; no failure cases (an unknown name is Unknown).

#include <string>

namespace quantities {

enum class PartKind { Wall, GlassWall, Railing, DoorOpening, Door, Window, FrenchWindow, Unknown };

struct ToolClass {
  PartKind kind = PartKind::Unknown;
  bool glazed = false;      // light passes: glass walls, glass doors, windows, French windows
  bool opaqueLeaf = false;  // a door whose leaf blocks light below the lintel
  double sill = 0.0;  // bottom of the opening above the floor line, metres
  double top = 0.0;   // top of the opening; 0 for parts that are no opening

  bool isOpening() const { return kind == PartKind::DoorOpening || kind == PartKind::Door ||
                                  kind == PartKind::Window || kind == PartKind::FrenchWindow; }
  // Windows, French windows and glazed doors: the openings sunlight is counted for.
  bool letsSunIn() const { return isOpening() && glazed; }
  // Tool classes whose wall face counts in the wall surface (solid walls and openings in them).
  bool isSolidWallLine() const { return kind == PartKind::Wall || isOpening(); }

  static ToolClass Of(const std::string& toolName);
  // A single-precision constant of the model to the micrometre (2.7, not
  // 2.700000047..., and 2.2 for the window top 0.9f + 0.4f + 0.9f).
  static double Decimal(float value);
  // Stable machine name: "wall", "glassWall", "railing", "doorOpening", "door",
  // "window", "frenchWindow", "unknown".
  static const char* Key(PartKind kind);
  // Chinese name for people: 墙, 玻璃隔断墙, 栏杆, 门洞, 门, 窗, 落地窗, 其他.
  static const char* Label(PartKind kind);
};

}  // namespace quantities
