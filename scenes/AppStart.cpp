/*
 * Launches the app: passes the settings on, registers both scenes, then loads the first, which
 * must be registered by then.
 */
#include "scenes/AppStart.h"

#include "device/BannerAds.h"
#include "device/Settings.h"
#include "engine/Runtime.h"
#include "geo/Inputs.h"
#include "layout/LayoutDraw2D.h"
#include "model/Global.h"
#include "scenes/MainScene.h"
#include "scenes/StartScene.h"
#include "start/StartPanel.h"

namespace scenes {

void ResetAppState() {
  Halvorn::Global::Reset();
  StartPanel::openedLines.clear();
  LayoutDraw2D::obj = bridge::JavaObject{};
}

void StartApp(engine::Runtime& rt, const device::Settings& settings, float fieldOfView) {
  BannerAds::UseSettings(settings);
  Inputs::UseSettings(settings);
  rt.scenes().Register("Start", [] {
    // Part of the scene's builder, so each load of Start clears the state, not just the launch.
    ResetAppState();
    scenes::BuildStartScene();
  });
  // Captured by value, because the scene can be built after StartApp has returned.
  rt.scenes().Register("Main", [fieldOfView] { scenes::BuildMainScene(fieldOfView); });
  rt.scenes().Load("Start");
}

}  // namespace scenes
