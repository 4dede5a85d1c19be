#pragma once
// The flashlight button of the scanning guidance. At start-up it connects to
// the flashlight plug-in ("com.nimbrel.flashlight.LightManager") through the
// Java bridge, asks whether the phone has a flash and shows the light-off
// icon. Pressing the button (OnLigthControl, bound to the button's onClick by
// the scene) never switches the light: it shows a crying face and writes an
// apology into `label`.
//
// The guidance panel enables this component only outside AR mode, so with the
// default Global::bARMode its start-up never runs; the press still works,
// since the button drives it.
//
// `lightIco` and `label` belong to the scene and must be set before start-up
// or a press. Bridge failures (missing class, missing method) are not caught:
// they leave Start at the failing step and reach the runtime's caller.
// Main thread only.

#include "bridge/JavaObject.h"
#include "engine/Component.h"

namespace ui {
class Image;
class Text;
}  // namespace ui

class FlashLightUtils : public engine::Component {
 public:
  static constexpr const char* kPluginClass = "com.nimbrel.flashlight.LightManager";
  static constexpr const char* kLightOnIcon = "UI/Demonstrate/Light ON";
  static constexpr const char* kLightOffIcon = "UI/Demonstrate/Light OFF";
  static constexpr const char* kCryingIcon = "UI/Demonstrate/Crying";
  static constexpr const char* kApology = "对不起，暂时无法打开闪光灯!";

  ui::Image* lightIco = nullptr;
  ui::Text* label = nullptr;
  // The plug-in instance; every start-up of a control makes a new one.
  static inline bridge::JavaObject obj;
  bool hasFlashLight = false;
  bool bLightOn = false;

  void Start() override;

  void OnLigthControl();

 private:
  void RefreshIcon();
};
