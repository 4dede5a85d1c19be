#pragma once
// What a segment's tool name builds, one rule for the 2D plan and the 3D
// model. Names are matched as the tools catalog names them: "玻璃隔断墙" is a
// glass wall and any other name containing "墙" a wall; "落地窗" is a French
// window and any other name containing "窗" a window; door, railing and
// floor names must match exactly. Any other name is Unknown: neither view
// draws anything for it, and each logs one line naming the tool.

#include <string_view>

namespace engine {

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
  Unknown,
};

ToolKind KindOfTool(std::string_view toolName);

}  // namespace engine
