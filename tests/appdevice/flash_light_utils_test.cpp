#include <gtest/gtest.h>

#include <string>

#include "bridge/JavaObject.h"
#include "bridge/Registry.h"
#include "engine/Log.h"
#include "device/FlashLightUtils.h"
#include "device/SimulatedPhone.h"
#include "flashlight/FlashlightPlugin.h"
#include "flashlight/LightManager.h"
#include "support/UiScreenFixture.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

constexpr const char* kLightClass = "com.nimbrel.flashlight.LightManager";

std::string IconOf(const ui::Image* image) { return image->sprite ? image->sprite->name : "<none>"; }

// The guidance panel with the control on it, its flashlight button (whose
// image is the icon) and the hint text, on a phone whose flash plug-in is
// registered with the process-wide bridge, as the app start-up does.
class FlashLightUtilsTest : public uitest::Screen {
 protected:
  device::SimulatedPhone phone{rt};
  engine::GameObject* panel = nullptr;
  engine::GameObject* button = nullptr;
  FlashLightUtils* control = nullptr;
  ui::Image* icon = nullptr;
  ui::Text* hint = nullptr;

  void SetUp() override {
    uitest::Screen::SetUp();
    FlashLightUtils::obj = bridge::JavaObject();
    flashlight::RegisterFlashlightPlugin(bridge::Registry::Default(), phone.flash());
  }
  void TearDown() override {
    FlashLightUtils::obj = bridge::JavaObject();  // before the phone it reads goes
    bridge::Registry::Default().Unregister(kLightClass);
    uitest::Screen::TearDown();
  }

  // enabled: what the panel decides from Global::bARMode before the control starts.
  void Build(bool enabled = true) {
    panel = ui::CreateUIObject("Demonstrate Panel", canvas->transform());
    ui::RectTransform::Of(panel)->Stretch();
    button = ui::CreateUIObject("FlashLight", panel->transform());
    ui::RectTransform* rt = ui::RectTransform::Of(button);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({150.0f, 150.0f});
    icon = button->AddComponent<ui::Image>();
    auto* click = button->AddComponent<ui::Button>();
    engine::GameObject* text = ui::CreateUIObject("Hint", panel->transform());
    hint = text->AddComponent<ui::Text>();
    hint->text = "光线太暗";
    hint->raycastTarget = false;

    control = panel->AddComponent<FlashLightUtils>();
    control->lightIco = icon;
    control->label = hint;
    control->SetEnabled(enabled);
    click->onClick.Add([this] { control->OnLigthControl(); });
  }
};

TEST_F(FlashLightUtilsTest, StartUpAsksThePlugInAndShowsTheOffIcon) {
  struct Case {
    const char* name;
    bool phoneHasFlash;
    bool lightOnBeforeStart;
    const char* icon;
  };
  const Case cases[] = {
      {"phone with a flash", true, false, FlashLightUtils::kLightOffIcon},
      {"phone without a flash", false, false, FlashLightUtils::kLightOffIcon},
      {"light state set on", true, true, FlashLightUtils::kLightOnIcon},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    phone.SetHasFlash(c.phoneHasFlash);
    Build();
    control->hasFlashLight = !c.phoneHasFlash;  // start-up must overwrite it
    control->bLightOn = c.lightOnBeforeStart;
    rt.RunFrames(1);
    ASSERT_TRUE(FlashLightUtils::obj.valid());
    EXPECT_EQ(FlashLightUtils::obj.className(), kLightClass);
    EXPECT_EQ(control->hasFlashLight, c.phoneHasFlash);
    EXPECT_EQ(IconOf(icon), c.icon);
    ASSERT_NE(icon->sprite, nullptr);
    EXPECT_GT(icon->sprite->width(), 0);  // the icon file really loaded
    EXPECT_EQ(hint->text, "光线太暗");   // start-up leaves the hint alone
    rt.Destroy(panel);
    rt.RunFrames(1);
  }
}

TEST_F(FlashLightUtilsTest, PressShowsTheApologyWhateverTheFlashAndStartUp) {
  struct Case {
    const char* name;
    bool phoneHasFlash;
    bool enabled;       // the panel's choice before start-up
    bool pressEarly;    // in the frame the screen opens, before start-up has run
  };
  const Case cases[] = {
      {"after start-up, flash present", true, true, false},
      {"after start-up, no flash", false, true, false},
      {"before start-up", true, true, true},
      {"control disabled by the panel (AR mode)", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    phone.SetHasFlash(c.phoneHasFlash);
    FlashLightUtils::obj = bridge::JavaObject();
    Build(c.enabled);
    auto expectApology = [&] {
      EXPECT_EQ(IconOf(icon), FlashLightUtils::kCryingIcon);
      EXPECT_EQ(hint->text, "对不起，暂时无法打开闪光灯!");
    };
    if (c.pressEarly) {
      control->OnLigthControl();
      expectApology();
    }
    rt.RunFrames(1);
    if (!c.pressEarly) {
      Tap(button);
      expectApology();
    }
    EXPECT_FALSE(control->bLightOn);
    // A disabled control never started, so it never reached the plug-in.
    EXPECT_EQ(FlashLightUtils::obj.valid(), c.enabled);
    if (c.enabled) {
      EXPECT_EQ(control->hasFlashLight, c.phoneHasFlash);
    }

    // Pressing (again) after start-up gives the same answer.
    Tap(button);
    expectApology();
    rt.Destroy(panel);
    rt.RunFrames(1);
  }
}

TEST_F(FlashLightUtilsTest, StartUpAfterAnEarlyPressPutsTheOffIconBack) {
  // Start-up refreshes the icon: a press made before it is overwritten by the
  // off icon, while the apology text stays. This is the order the control
  // runs its steps in, pinned here so a change is deliberate.
  Build();
  control->OnLigthControl();
  rt.RunFrames(1);
  EXPECT_EQ(IconOf(icon), FlashLightUtils::kLightOffIcon);
  EXPECT_EQ(hint->text, "对不起，暂时无法打开闪光灯!");
  Tap(button);
  EXPECT_EQ(IconOf(icon), FlashLightUtils::kCryingIcon);
}

TEST_F(FlashLightUtilsTest, EveryStartUpMakesANewPlugInInstance) {
  // The second control's plug-in class reads another phone's flash: only a
  // new instance answers with it.
  phone.SetHasFlash(false);
  Build();
  rt.RunFrames(1);
  const bridge::JavaObject first = FlashLightUtils::obj;
  EXPECT_FALSE(control->hasFlashLight);

  device::SimulatedCameraFlash otherFlash;
  otherFlash.SetHasFlash(true);
  flashlight::RegisterFlashlightPlugin(bridge::Registry::Default(), otherFlash);
  FlashLightUtils* firstControl = control;
  Build();
  rt.RunFrames(1);
  EXPECT_TRUE(control->hasFlashLight);
  EXPECT_FALSE(firstControl->hasFlashLight);
  EXPECT_TRUE(FlashLightUtils::obj.CallBool("isSupportFlash"));
  EXPECT_FALSE(first.CallBool("isSupportFlash"));
  FlashLightUtils::obj = bridge::JavaObject();  // before otherFlash goes
}

TEST_F(FlashLightUtilsTest, BridgeFailureStopsTheStartUpAtTheFailingStep) {
  struct Case {
    const char* name;
    bool registerClass;
    bool withIsSupportFlash;
    const char* failure;
    bool objectMade;
  };
  const Case cases[] = {
      {"plug-in class missing", false, false, "java.lang.ClassNotFoundException: com.nimbrel.flashlight.LightManager",
       false},
      {"plug-in without isSupportFlash", true, false, "java.lang.NoSuchMethodError", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime local;
    bridge::Registry::Default().Unregister(kLightClass);
    if (c.registerClass) {
      // An older build of the real plug-in that answers "init" only.
      const device::CameraFlash& flash = phone.flash();
      auto builder = bridge::Registry::Default().Register<flashlight::LightManager>(
          kLightClass, [&flash] { return std::make_unique<flashlight::LightManager>(flash); });
      builder.Method("init", &flashlight::LightManager::init);
    }
    FlashLightUtils::obj = bridge::JavaObject();
    engine::GameObject* localCanvas = ui::CreateCanvas("Canvas");
    engine::GameObject* g = ui::CreateUIObject("FlashLight", localCanvas->transform());
    auto* image = g->AddComponent<ui::Image>();
    auto* text = g->AddComponent<ui::Text>();
    auto* utils = g->AddComponent<FlashLightUtils>();
    utils->lightIco = image;
    utils->label = text;
    utils->hasFlashLight = true;
    // The bridge's failure ends the start-up; the engine logs it and goes on.
    engine::Log::ClearLines();
    local.RunFrames(1);
    EXPECT_TRUE(engine::Log::Contains(c.failure));
    EXPECT_EQ(FlashLightUtils::obj.valid(), c.objectMade);
    EXPECT_TRUE(utils->hasFlashLight);  // never answered
    EXPECT_EQ(image->sprite, nullptr);  // the icon step was not reached
    FlashLightUtils::obj = bridge::JavaObject();
  }
}

}  // namespace
