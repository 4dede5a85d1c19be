#pragma once
// What a segment's tool name draws as. Names are matched like the 3D model
// does: "玻璃隔断墙" is a glass wall and any other name containing "墙" a
// wall; "落地窗" is a French window and any other name containing "窗" a
// window; door and railing names must match exactly. "地板" (floor) outlines
// a floor; any other name draws as a plain wall.

#include <string_view>

namespace layout2d {

enum class ToolKind {
  Wall,
  GlassWall,
  DoorOpening,
  SingleDoor,
  GlassSingleDoor,
  DoubleDoor,
  GlassDoubleDoor,
  SlidingDoor,
  GlassSlidingDoor,
  RollingDoor,
  Window,
  FrenchWindow,
  Railing,
  Floor,
};

ToolKind KindOfTool(std::string_view toolName);

}  // namespace layout2d
