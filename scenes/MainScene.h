#pragma once
// Scene Main, the measuring screen, built in code: the AR session, plane
// discovery, the main camera on the AR camera rig, the scanning guidance,
// the reticle, the tool menu with its OK, mode, delete, layout and help
// controls, and the measuring controller. The layout control opens the name
// and address dialog, whose OK opens the layout screen over the measuring
// screen.
//
// Needs, before it is built: a current engine::Runtime, device::Phone and
// tracking::TrackingService, and the plug-ins registered with the bridge.
// The objects belong to the runtime; the pointers below stay valid until
// the scene is torn down.

class AimPanel;
class CanvasManager;
class GosManager;
class MenuPanel;
class SessionComponent;
namespace Preview {
class WorldARController;
}
namespace ui {
class Canvas;
}

namespace scenes {

struct MainScene {
  ui::Canvas* canvas = nullptr;
  CanvasManager* canvasManager = nullptr;
  SessionComponent* session = nullptr;
  Preview::WorldARController* worldARController = nullptr;
  AimPanel* aimPanel = nullptr;
  MenuPanel* menuPanel = nullptr;
  GosManager* gosManager = nullptr;
};

// fieldOfView: the phone camera's vertical field of view in degrees.
MainScene BuildMainScene(float fieldOfView);

}  // namespace scenes
