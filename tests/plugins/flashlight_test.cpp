/*
 * Calls the flashlight plug-in through JavaObject on a simulated phone. It checks that init
 * succeeds with or without a flash, that isSupportFlash follows the phone's switch, and that calls
 * of another shape are refused.
 */
#include <gtest/gtest.h>

#include "bridge/JavaObject.h"
#include "bridge/Registry.h"
#include "device/SimulatedPhone.h"
#include "engine/Runtime.h"
#include "flashlight/FlashlightPlugin.h"

using bridge::JavaObject;

TEST(FlashlightPlugin, InitAndFlashSupportFollowThePhoneSwitch) {
  // Starting from both values and flipping each one covers the change in both directions.
  for (bool hasFlash : {true, false}) {
    engine::Runtime rt;
    device::SimulatedPhone phone(rt);
    phone.SetHasFlash(hasFlash);
    bridge::Registry registry;
    // The plug-in is given the phone's flash, so the phone is declared first and outlives the
    // registry.
    flashlight::RegisterFlashlightPlugin(registry, phone.flash());

    JavaObject light(registry, "com.nimbrel.flashlight.LightManager");
    EXPECT_TRUE(light.CallBool("init")) << hasFlash;
    EXPECT_EQ(light.CallBool("isSupportFlash"), hasFlash);
    // The switch is read at each call, not at construction.
    phone.SetHasFlash(!hasFlash);
    EXPECT_EQ(light.CallBool("isSupportFlash"), !hasFlash);
  }
}

TEST(FlashlightPlugin, CallsTakeNoArgumentsAndReturnABoolean) {
  engine::Runtime rt;
  device::SimulatedPhone phone(rt);
  bridge::Registry registry;
  flashlight::RegisterFlashlightPlugin(registry, phone.flash());
  JavaObject light(registry, "com.nimbrel.flashlight.LightManager");
  // The return type is part of the signature: the same name without a boolean result is not found.
  EXPECT_THROW(light.Call("init"), bridge::JavaException);          // ()V does not exist
  EXPECT_THROW(light.CallBool("init", 1), bridge::JavaException);   // (I)Z does not exist
  EXPECT_THROW(light.CallBool("turnOn"), bridge::JavaException);    // nothing else is offered
}
