#pragma once
// The scanning guidance template, for a portrait screen (laid out on
// 1080 x 2340). Open it filling the canvas; it takes no pointers itself.
//
//   "DemonstrationPanel"   DemonstrationPanel, then FlashLightUtils (in that
//                          order: the panel decides whether the control starts)
//     "Background"         900 x 760 dark rounded panel, centred; grows at start-up
//       "Icon"             220 x 220 guidance icon (the aim reticle's icon)
//       "Label"            the hint text, at first "请将手机对准地面，缓慢移动以识别平面。"
//     "FlashLight"         180 x 180 button at the bottom centre, below the
//                          screen until the slow-down hint slides it up to
//                          y = 400; onClick: FlashLightUtils::OnLigthControl
//       "LightIco"         the flashlight icon (FlashLightUtils::lightIco)
//
// FlashLightUtils writes its apology into "Label".

#include "engine/Template.h"

namespace scenes {

inline constexpr const char* kFirstScanHint = "请将手机对准地面，缓慢移动以识别平面。";
inline constexpr const char* kScanIcon = "UI/Menu Panel/AimMeasureMode";

engine::Template DemonstrationPanelTemplate();

}  // namespace scenes
