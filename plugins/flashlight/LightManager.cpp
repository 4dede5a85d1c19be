/*
 * Answers flash support from the device, whether or not init ran.
 */
#include "flashlight/LightManager.h"

namespace flashlight {

bool LightManager::init() {
  initialised_ = true;
  return true;
}

bool LightManager::isSupportFlash() const { return flash_->hasFlash(); }

}  // namespace flashlight
