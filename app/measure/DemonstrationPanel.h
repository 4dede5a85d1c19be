#pragma once
// The scanning guidance: an animated panel with an icon and a hint text,
// shown while the phone looks for a first plane.
//
// Timeline from the panel's start-up (each step needs the panel shown):
//   0 s  the background grows from 10 % to full size over 1 s (default ease);
//   1 s  CompleteEvent: the icon and the first hint text appear;
//   6 s  MoveSlowHint: the hint asks the user to move slowly or use the
//        flashlight, and the flashlight button slides to world y = 400.
// Hiding (deactivating) the panel cancels a pending MoveSlowHint, since
// disabling a component cancels its delayed calls, and pauses the growing
// background, whose tween lives on the background's object.
//
// Flashlight control: at start-up, right after the background starts to
// grow, a FlashLightUtils on this same object is enabled exactly when
// Halvorn::Global::bARMode is false (disabled in AR mode, the default), so its
// plug-in start-up runs only outside AR mode. The scene adds it after this
// component, so that the decision comes before its own start-up.
//
// All four references are scene objects set by the template and must be set
// before start-up. Main thread only.

#include "engine/Component.h"
#include "engine/Vector3.h"

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

class DemonstrationPanel : public engine::Component {
 public:
  static constexpr const char* kMoveSlowText =
      "移动过快或者环境太暗，请缓慢移动设备并根据请况打开闪光灯。";
  static constexpr const char* kMoreText = "已识别到平面，识别的平面范围越大，测量效果越好。";
  static constexpr engine::Vector3 kStartScale{0.1f, 0.1f, 0.0f};  // the background before it grows
  static constexpr float kGrowSeconds = 1.0f;
  static constexpr float kMoveSlowDelaySeconds = 5.0f;
  static constexpr float kFlashLightY = 400.0f;
  static constexpr float kFlashLightMoveSeconds = 0.5f;

  ui::Image* backgroundImage = nullptr;  // scene-set: grows at start-up
  ui::Image* icoImage = nullptr;         // scene-set: guidance icon
  ui::Text* label = nullptr;             // scene-set: hint text, first text from the scene
  ui::Button* flashLight = nullptr;      // scene-set: the flashlight button

  // The opening animation, then the flashlight control's enabling.
  void Start() override;
  // End of the opening animation: icon and hint appear; the slow-down hint
  // is scheduled 5 s later.
  void CompleteEvent();
  // The slow-down hint; nothing while the panel is hidden.
  void MoveSlowHint();
  // The plane-found hint; nothing while the panel is hidden. Left for a scene
  // to bind: nothing in the measuring flow calls it.
  void MoreHint();
};
