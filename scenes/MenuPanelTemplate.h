#pragma once
// The tool menu template, for a portrait screen (laid out on 1080 x 2340).
// Place it under the measuring screen's canvas filling it (ui::OpenScreen);
// its pivot is at the bottom edge, so the OK button's local y is its height
// above the bottom of the screen.
//
//   "MenuPanel"            MenuPanel; takes no pointers itself
//     "ButtonHeader"       top row, 180 high, slides in from above; hidden until Show
//       "ToolsButton"      "工具": ToggleToolsScrollView
//       "ModeButton", "DeleteButton", "LayoutButton", "HelpButton"
//                          "模式", "删除", "户型", "帮助": left for the scene to wire
//                          (the controller's mode and delete commands, the
//                          layout and help commands of the screen flow)
//     "BottomBar"          bottom strip, 160 high, slides in from below; hidden until Show
//       "ToolIcon"         the selected tool's icon (left)
//       "ModeIcon"         the current mode's icon (right), aim mode at first
//     "ToolsScrollView"    horizontal list 170..370 px above the bottom, fades; closed
//       "Viewport" > "Content"   the tool buttons, laid out by the ToolsLoader
//     "OkButton"           150 x 150 image with a ui::Button for the scene to wire
//                          to the controller's OK command; hidden until a run starts
//     "ToolsLoader"        ToolsLoader: "tools.xml", the tool button template,
//                          Content and Viewport above. It sits on an object that
//                          is active from the start, so the catalog loads (and
//                          the first tool is selected) when the menu is made,
//                          not when the closed list first opens.

#include "engine/Template.h"

namespace scenes {

engine::Template MenuPanelTemplate();

}  // namespace scenes
