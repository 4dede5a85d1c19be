#pragma once
// The tool button template: "ToolButton", 180 x 180, anchored at its
// parent's left edge and centred vertically (ToolsLoader places the buttons
// in a row), with the background image (white until ToolItem::SetValue
// colours it by group), "Icon" (110 x 110, upper part) and "Name" (the tool
// name, lower strip), wired into its ToolItem. Only the background takes
// pointers; presses on the icon or name reach it too.

#include "engine/Template.h"

namespace scenes {

engine::Template ToolButtonTemplate();

}  // namespace scenes
