#pragma once
// Which tool of the catalog a segment's tool name names. The names and
// everything else about each tool are rows of ToolTraits; KindOfTool is
// ToolTraits::Of(name).kind. Any name no row matches is Unknown: nothing is
// drawn or built for it, and each reader logs one line naming the tool.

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
