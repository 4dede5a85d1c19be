#pragma once
// Scene Start, the first screen, built in code: the saved layouts as a
// scrolling list of entries ("Item"), the measure command ("MeasureButton",
// "开始测量") and the mask panel ("MaskPanel", "正在加载…") that covers the
// screen while scene Main loads. Opening an entry puts the layout screen over
// the start panel; a layout that cannot be read shows a dialog.
//
// Needs, before it is built: a current engine::Runtime and device::Phone
// (its persistent data folder holds the layouts), the plug-ins registered
// with the bridge, and scene "Main" registered with the runtime's scene
// loader for the measure command.

class StartPanel;
namespace ui {
class Canvas;
}

namespace scenes {

struct StartScene {
  ui::Canvas* canvas = nullptr;
  StartPanel* startPanel = nullptr;
};

StartScene BuildStartScene();

}  // namespace scenes
