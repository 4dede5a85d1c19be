#include "device/FlashLightUtils.h"

#include "engine/Resources.h"
#include "ui/Image.h"
#include "ui/Text.h"

void FlashLightUtils::Start() {
  obj = bridge::JavaObject(kPluginClass);
  obj.CallBool("init");
  hasFlashLight = obj.CallBool("isSupportFlash");
  RefreshIcon();
}

void FlashLightUtils::RefreshIcon() {
  lightIco->sprite = engine::Resources::LoadSprite(bLightOn ? kLightOnIcon : kLightOffIcon);
}

void FlashLightUtils::OnLigthControl() {
  // Switching the torch is not offered yet, whatever the plug-in said.
  lightIco->sprite = engine::Resources::LoadSprite(kCryingIcon);
  label->text = kApology;
}
