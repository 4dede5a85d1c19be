// The measuring screen's flow: scanning guidance, the tool menu and reticle
// 2 s after the first plane, the guidance's timed hints, and the manual.
// Everything runs for real: the simulated tracking service on a world parsed
// from text, the plane watcher, the scene templates and the virtual clock.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ar/WorldARController.h"
#include "device/BannerAds.h"
#include "device/FlashLightUtils.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "measure/AimPanel.h"
#include "measure/CanvasManager.h"
#include "measure/DemonstrationPanel.h"
#include "measure/ManualPanel.h"
#include "measure/MenuPanel.h"
#include "model/Global.h"
#include "scenes/DemonstrationPanelTemplate.h"
#include "scenes/ManualTemplate.h"
#include "scenes/MenuPanelTemplate.h"
#include "support/UiScreenFixture.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/TrackingFixtures.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UIAnimation.h"

#include "ads/AdsPlugin.h"
#include "bridge/Registry.h"
#include "device/Settings.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Tests advance in steps of a sixtieth of a second, so a change is seen up to one frame after it
// falls due.
constexpr float kFrame = 1.0f / 60.0f;

// A world with one floor found `planeAt` seconds into the session, or none.
std::string WorldWithPlaneAt(std::optional<double> planeAt) {
  if (!planeAt) return R"({"planes": []})";
  // std::to_string writes six decimals, so 1.5 becomes 1.500000, which is still a valid JSON
  // number.
  return tracking_test::WorldText("", R"({"id": "floor", "kind": "floor", "discoveredAt": )" +
                                          std::to_string(*planeAt) +
                                          R"(, "vertices": [[-2, 0, -2], [2, 0, -2], [2, 0, 2], [-2, 0, 2]]})");
}

// Counts lines, not occurrences: a line holding the fragment twice adds one. The log keeps
// growing, so a test that needs an exact count clears it first.
int LogLinesWith(const std::string& fragment) {
  int n = 0;
  for (const engine::LogLine& line : engine::Log::Lines())
    if (line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

// The measuring screen as scene Main sets it up: plane watcher, canvas with
// the screen flow, tool menu, guidance panel and the reticle.
class ScreenFlow : public uitest::Screen {
 protected:
  // Empty until Build, because the world depends on the test's plane time. The tracking layer is
  // handed this object's address, so TearDown clears that pointer before the member is destroyed.
  std::optional<tracking::SimulatedTrackingService> service;
  Preview::WorldARController* controller = nullptr;
  CanvasManager* flow = nullptr;
  MenuPanel* menuPanel = nullptr;
  GameObject* guidance = nullptr;
  DemonstrationPanel* panel = nullptr;
  AimPanel* aimPanel = nullptr;

  // Sets up the screen without running a frame. The flow's start-up comes with the first Frame or
  // RunUntil, so the references assigned at the end are in place by then, and a test can still act
  // before start-up.
  void Build(std::optional<double> planeAt) {
    service.emplace(tracking_test::MustParse(WorldWithPlaneAt(planeAt)));
    tracking_test::StartSession(*service);
    // The session is started and made current before the plane watcher exists, so the watcher
    // never runs without a tracking service.
    tracking::TrackingService::SetCurrent(&*service);

    controller = rt.CreateObject("WorldARController")->AddComponent<Preview::WorldARController>();
    flow = canvas->AddComponent<CanvasManager>();
    menuPanel = Open(scenes::MenuPanelTemplate())->GetComponent<MenuPanel>();
    guidance = Open(scenes::DemonstrationPanelTemplate());
    panel = guidance->GetComponent<DemonstrationPanel>();
    guidance->SetActive(false);  // the flow's start-up brings it up

    GameObject* reticle = rt.CreateObject("Aim");
    reticle->AddComponent<engine::MeshRenderer>();
    aimPanel = rt.CreateObject("AimPanel")->AddComponent<AimPanel>();
    aimPanel->aim = reticle;

    flow->worldARController = controller;
    flow->demonstrationPanel = guidance;
    flow->aimPanel = aimPanel;
    flow->menuPanel = menuPanel;
    flow->manualPrefab = scenes::ManualTemplate();
  }
  // The current service and bARMode are global and would carry over into the next test.
  // FlashlightControl changes bARMode, so it is put back to true here.
  void TearDown() override {
    tracking::TrackingService::SetCurrent(nullptr);
    Halvorn::Global::bARMode = true;
    uitest::Screen::TearDown();
  }

  double Now() const { return rt.clock().time; }
  // One frame, with the phone's tracking step after it, as a session runs it.
  void Frame() {
    // The engine steps first and tracking updates after it, so a plane found in this frame reaches
    // the engine's components in the next one.
    rt.Step(kFrame);
    service->RunPendingTasks();
    service->Update();
  }
  // Takes a time on the clock, not a duration, and runs nothing if that time has already passed.
  // The 1e-9 keeps a clock that rounding left just short of the target from running one more
  // frame.
  void RunUntil(double seconds) {
    while (Now() + 1e-9 < seconds) Frame();
  }

  bool MenuShown() const { return menuPanel->buttonHeader->gameObject()->activeSelf(); }
  // Asks the AimPanel's own object, which is separate from the "Aim" object carrying the mesh.
  bool ReticleShown() const { return aimPanel->gameObject()->activeSelf(); }
  GameObject* FlashLight() const { return panel->flashLight->gameObject(); }

  // When each visible change first happened (negative: never).
  struct Timeline {
    // Times are read once per frame after it has run, so two changes made in the same frame get
    // exactly equal values and can be compared with EXPECT_EQ.
    double iconShown = -1, slowHint = -1, flashShown = -1, menuShown = -1, reticleShown = -1, guidanceHidden = -1;
  };
  Timeline Record(double until) {
    Timeline t;
    // Stores only the first time a condition holds: once at is no longer negative, later changes
    // are ignored. A hint that appears and then goes away therefore still keeps its time.
    auto mark = [this](double& at, bool now) {
      if (at < 0 && now) at = Now();
    };
    while (Now() + 1e-9 < until) {
      Frame();
      mark(t.iconShown, panel->icoImage->gameObject()->activeSelf());
      mark(t.slowHint, panel->label->text == DemonstrationPanel::kMoveSlowText);
      mark(t.flashShown, FlashLight()->activeSelf());
      mark(t.menuShown, MenuShown());
      mark(t.reticleShown, ReticleShown());
      mark(t.guidanceHidden, !guidance->activeSelf());
    }
    return t;
  }
};

// --- scanning to measuring ----------------------------------------------------

TEST_F(ScreenFlow, StartUpShowsTheGuidanceAndHidesTheReticleAndMenu) {
  Build(std::nullopt);
  Frame();
  EXPECT_TRUE(guidance->activeSelf());
  EXPECT_FALSE(ReticleShown());
  EXPECT_FALSE(MenuShown());
  // The one handler is the flow's, added during start-up; it stays until a plane has been handled.
  EXPECT_EQ(controller->RecogizedPlaneEvent.Count(), 1);
}

struct TimelineCase {
  const char* name;
  std::optional<double> planeAt;
  bool slowHintShown;  // between 6 s and the end of scanning
};
// Makes GoogleTest print the case's name in messages rather than the bytes of the struct.
void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.name; }

class Timelines : public ScreenFlow, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(Timelines, MenuAndReticleComeTwoSecondsAfterTheFirstPlaneAndTheSlowHintOnlyWhenNoneCameBy4s) {
  const TimelineCase& c = GetParam();
  Build(c.planeAt);
  // Leaves only lines logged while recording, which the exact destroyBanner counts below rely on.
  engine::Log::ClearLines();
  // Twelve seconds covers the latest case: a plane at 7.0 brings the menu at about 9.0.
  const Timeline t = Record(12.0);

  // The icon and first hint come with the end of the 1 s opening animation.
  EXPECT_GE(t.iconShown, 1.0);
  EXPECT_LT(t.iconShown, 1.1);

  if (c.planeAt) {
    // For a plane at 1.5 the menu must appear from 3.5 up to 3.6. The 0.1 s of slack is six
    // frames, room for the plane to be noticed and the delay to run out.
    EXPECT_GE(t.menuShown, *c.planeAt + 2.0) << "not before 2 s after the plane";
    EXPECT_LT(t.menuShown, *c.planeAt + 2.1);
    // Exact equality holds because the menu, the reticle and the guidance all change in the same
    // frame.
    EXPECT_EQ(t.reticleShown, t.menuShown);
    EXPECT_EQ(t.guidanceHidden, t.menuShown);
    EXPECT_EQ(controller->RecogizedPlaneEvent.Count(), 0) << "the handler runs once";
    // The plane stays known and the event keeps coming every physics step:
    // Next (which removes the banner) still ran exactly once.
    EXPECT_FALSE(controller->planes.empty());
    EXPECT_EQ(LogLinesWith("[Dovrena] destroyBanner"), 1);
    EXPECT_FALSE(flow->IsInvoking("Next"));
  } else {
    EXPECT_LT(t.menuShown, 0);
    EXPECT_LT(t.reticleShown, 0);
    EXPECT_LT(t.guidanceHidden, 0);
    // With no plane Next never runs, so the banner is left in place.
    EXPECT_EQ(LogLinesWith("[Dovrena] destroyBanner"), 0);
  }

  if (c.slowHintShown) {
    EXPECT_GE(t.slowHint, 6.0);
    EXPECT_LT(t.slowHint, 6.1);
    EXPECT_EQ(t.flashShown, t.slowHint);
  } else {
    EXPECT_LT(t.slowHint, 0);
    EXPECT_LT(t.flashShown, 0);
    // The text is still the first hint after the guidance has gone, so finding a plane did not
    // change it by itself.
    EXPECT_EQ(panel->label->text, scenes::kFirstScanHint);
  }
}

// The 4 s limit is the 6 s hint less the 2 s delay. A plane at 3.9 ends scanning at about 5.9, and
// hiding the guidance cancels the hint in time; a plane at 4.5 ends it at about 6.5, after the
// hint has shown.
INSTANTIATE_TEST_SUITE_P(FirstPlane, Timelines,
                         ::testing::Values(TimelineCase{"EarlyPlane", 1.5, false},
                                           TimelineCase{"PlaneJustBefore4s", 3.9, false},
                                           TimelineCase{"PlaneBetween4sAnd6s", 4.5, true},
                                           TimelineCase{"PlaneAfterTheHint", 7.0, true},
                                           TimelineCase{"NoPlane", std::nullopt, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenFlow, MenuPlaysInWhenScanningEnds) {
  Build(1.0);
  // A plane at 1.0 ends scanning at about 3.0, so 3.2 falls within the play-in and 4.0 after it.
  RunUntil(3.2);
  EXPECT_TRUE(MenuShown());
  EXPECT_NE(menuPanel->buttonHeader->state(), ui::UIAnimation::State::Hidden);
  EXPECT_NE(menuPanel->bottomBar->state(), ui::UIAnimation::State::Hidden);
  RunUntil(4.0);
  EXPECT_EQ(menuPanel->buttonHeader->state(), ui::UIAnimation::State::Shown);
  EXPECT_EQ(menuPanel->bottomBar->state(), ui::UIAnimation::State::Shown);
}

TEST_F(ScreenFlow, NextCalledBeforeStartUpIsNotUndoneByIt) {
  Build(std::nullopt);
  // Called before any frame, so the flow's start-up is still to come. Start-up normally shows the
  // guidance and hides the reticle and the menu, and must leave them alone once Next has run.
  flow->Next();
  RunUntil(0.5);
  EXPECT_TRUE(ReticleShown());
  EXPECT_TRUE(MenuShown());
  EXPECT_FALSE(guidance->activeSelf());
}

TEST_F(ScreenFlow, DestroyedFlowIgnoresALaterPlane) {
  Build(2.0);
  RunUntil(1.0);
  // The flow sits on the canvas and dies with it, a second before the plane is found. The plane
  // watcher and the AimPanel are separate objects, so the event still fires and the reticle can
  // still be checked.
  rt.Destroy(canvas);
  RunUntil(5.0);
  EXPECT_FALSE(ReticleShown());
  EXPECT_EQ(controller->RecogizedPlaneEvent.Count(), 0) << "the stale handler removed itself";
}

TEST_F(ScreenFlow, AFailingAdvertPluginDoesNotStopTheFlow) {
  bridge::Registry::Default().Unregister(BannerAds::kPluginClass);  // no banner-ad plug-in on this phone
  // Drops the shared Java object, so the next banner call has to look up the class that was just
  // unregistered and fails there.
  BannerAds::obj = bridge::JavaObject();
  Build(1.0);
  // Past 3.0, when Next runs: both the showBanner at start-up and the destroyBanner at the end of
  // scanning have been tried by then.
  RunUntil(3.5);
  EXPECT_TRUE(engine::Log::Contains("showBanner failed: java.lang.ClassNotFoundException"));
  EXPECT_TRUE(engine::Log::Contains("destroyBanner failed: java.lang.ClassNotFoundException"));
  EXPECT_TRUE(MenuShown());
  EXPECT_TRUE(ReticleShown());
}

TEST_F(ScreenFlow, BannerFromStartUpUntilScanningEnds) {
  ads::RegisterAdsPlugin(bridge::Registry::Default());
  device::Settings settings;
  settings.adAppId = "3141592653";
  settings.adBannerId = "2718281828459045";
  // Has to come before Build and the first frame, because start-up is when the banner is shown.
  BannerAds::UseSettings(settings);
  BannerAds::obj = bridge::JavaObject();
  // The banner is a root object of its own, not a child of the canvas. Destroyed roots are skipped
  // in case they are still listed.
  auto banners = [this] {
    int n = 0;
    for (GameObject* root : rt.roots())
      if (root->name() == "BannerAd Canvas" && !root->isDestroyed()) ++n;
    return n;
  };
  Build(1.0);
  RunUntil(0.5);
  EXPECT_EQ(banners(), 1);
  RunUntil(3.5);
  EXPECT_TRUE(MenuShown());
  EXPECT_EQ(banners(), 0);
  // The Java object, the settings and the registry are shared by all tests, so each is put back.
  // The checks above are EXPECTs, which do not end the test on failure, so this clean-up still
  // runs.
  BannerAds::obj = bridge::JavaObject();
  BannerAds::UseSettings(device::Settings{});
  bridge::Registry::Default().Unregister(BannerAds::kPluginClass);
}

// --- guidance panel -------------------------------------------------------------

TEST_F(ScreenFlow, GuidanceOpensWithTheBackgroundGrowing) {
  Build(std::nullopt);
  Frame();
  engine::Transform* background = panel->backgroundImage->transform();
  // The first frame already shows the animation's starting scale. By 1.1, just after the 1 s
  // opening, all three axes have reached 1, and only then do the icon and the label appear.
  EXPECT_EQ(background->localScale(), Vector3(0.1f, 0.1f, 0.0f));
  EXPECT_FALSE(panel->icoImage->gameObject()->activeSelf());
  EXPECT_FALSE(panel->label->gameObject()->activeSelf());
  EXPECT_FALSE(FlashLight()->activeSelf());
  RunUntil(0.5);
  EXPECT_GT(background->localScale().x, 0.1f);
  EXPECT_LT(background->localScale().x, 1.0f);
  RunUntil(1.1);
  EXPECT_EQ(background->localScale(), Vector3::one());
  EXPECT_TRUE(panel->icoImage->gameObject()->activeSelf());
  EXPECT_TRUE(panel->label->gameObject()->activeSelf());
  EXPECT_EQ(panel->label->text, scenes::kFirstScanHint);
  // Queued when the opening ends and still waiting here; it fires at about 6 s.
  EXPECT_TRUE(panel->IsInvoking("MoveSlowHint"));
}

TEST_F(ScreenFlow, SlowHintSlidesTheFlashlightButtonToY400) {
  Build(std::nullopt);
  // The hint comes at 6.0, so this catches the button 0.2 s into its slide, and 7.0 finds it at
  // rest.
  RunUntil(6.2);
  ASSERT_TRUE(FlashLight()->activeSelf());
  // Positions are read straight from the transform, so the layout is synced before each read;
  // otherwise the comparison could use old values.
  ui::RectTransform::SyncLayout(FlashLight()->transform());
  const Vector3 start = FlashLight()->transform()->position();
  RunUntil(7.0);
  ui::RectTransform::SyncLayout(FlashLight()->transform());
  const Vector3 end = FlashLight()->transform()->position();
  EXPECT_FLOAT_EQ(end.y, 400.0f);
  EXPECT_FLOAT_EQ(end.x, start.x) << "y only";
  EXPECT_LT(start.y, 400.0f);
}

struct HideCase {
  const char* name;
  // Must lie after the opening ends at 1 s and before the hint fires at 6 s, or no hint would be
  // pending to cancel.
  double hideAt;
};
void PrintTo(const HideCase& c, std::ostream* os) { *os << c.name; }

class HidingGuidance : public ScreenFlow, public ::testing::WithParamInterface<HideCase> {};

TEST_P(HidingGuidance, CancelsItsPendingHint) {
  Build(std::nullopt);
  RunUntil(GetParam().hideAt);
  ASSERT_TRUE(panel->IsInvoking("MoveSlowHint"));
  guidance->SetActive(false);
  EXPECT_FALSE(panel->IsInvoking("MoveSlowHint"));
  // Lets a frame pass while the panel is hidden, so that hiding and showing do not fall in the
  // same frame.
  Frame();
  guidance->SetActive(true);  // shown again: the cancelled hint stays cancelled
  // Far beyond 6 s, when the cancelled hint would have come in either case.
  RunUntil(10.0);
  EXPECT_EQ(panel->label->text, scenes::kFirstScanHint);
  EXPECT_FALSE(FlashLight()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Guidance, HidingGuidance,
                         ::testing::Values(HideCase{"AfterTheFirstHint", 3.0},
                                           HideCase{"JustBeforeTheSlowDownHint", 5.9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenFlow, PlaneFoundHintOnlyWhileShown) {
  Build(std::nullopt);
  // The opening is over, so the first hint is already on the label and any change can only come
  // from MoreHint.
  RunUntil(2.0);
  guidance->SetActive(false);
  panel->MoreHint();
  EXPECT_EQ(panel->label->text, scenes::kFirstScanHint) << "hidden: unchanged";
  guidance->SetActive(true);
  panel->MoreHint();
  EXPECT_EQ(panel->label->text, DemonstrationPanel::kMoreText);
}

struct FlashCase {
  const char* name;
  bool arMode;
};
void PrintTo(const FlashCase& c, std::ostream* os) { *os << c.name; }

class FlashlightControl : public ScreenFlow, public ::testing::WithParamInterface<FlashCase> {};

// The control starts (and reaches for its plug-in) only outside AR mode; its
// button apologises either way, since the button drives it.
TEST_P(FlashlightControl, RunsOnlyOutsideARModeAndItsButtonApologises) {
  // Set before Build because the control decides at start-up whether to run; TearDown restores it.
  Halvorn::Global::bARMode = GetParam().arMode;
  Build(std::nullopt);
  auto* control = guidance->GetComponent<FlashLightUtils>();
  ASSERT_NE(control, nullptr);
  // The button first appears with the slow hint at 6 s, and an earlier tap would find it inactive.
  RunUntil(6.6);
  EXPECT_EQ(control->enabled(), !GetParam().arMode);
  // No flashlight plug-in is registered here: a start-up that ran stopped
  // at its first bridge call, and the runtime logged it.
  EXPECT_EQ(engine::Log::Contains("com.nimbrel.flashlight.LightManager"), !GetParam().arMode);
  Tap(FlashLight());
  EXPECT_EQ(panel->label->text, FlashLightUtils::kApology);
}

INSTANTIATE_TEST_SUITE_P(Guidance, FlashlightControl,
                         ::testing::Values(FlashCase{"ARMode", true}, FlashCase{"NotARMode", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- manual ---------------------------------------------------------------------

class Manual : public ScreenFlow {
 protected:
  // Both pointers stay null until OpenManual runs; tests that open a manual in another way don't
  // use them.
  GameObject* manual = nullptr;
  ManualPanel* pages = nullptr;

  // Returns void because the ASSERT macros leave the function they stand in with a plain return.
  // The first frame runs the flow's start-up, and the last gives the new manual a frame before
  // anyone taps it.
  void OpenManual() {
    Build(std::nullopt);
    Frame();
    manual = flow->ShowManual();
    ASSERT_NE(manual, nullptr);
    pages = manual->GetComponent<ManualPanel>();
    ASSERT_NE(pages, nullptr);
    Frame();
  }
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (GameObject* p : pages->pages) out.push_back(p->activeSelf());
    return out;
  }
  // Expects three pages and an index from 0 to 2: Only(1) gives false, true, false. Comparing it
  // with Shown also fails if the number of pages differs.
  static std::vector<bool> Only(int i) {
    std::vector<bool> v(3, false);
    v[i] = true;
    return v;
  }
};

TEST_F(Manual, OpensUnderTheFlowFillingTheScreen) {
  OpenManual();
  EXPECT_EQ(manual->transform()->parent(), flow->transform());
  EXPECT_EQ(manual->transform()->localScale(), Vector3::one());
  ui::RectTransform* rect = ui::RectTransform::Of(manual);
  EXPECT_EQ(rect->offsetMin(), engine::Vector2(0, 0));
  EXPECT_EQ(rect->offsetMax(), engine::Vector2(0, 0));
  // The offsets are measured from the anchors, so zeros alone don't prove that the manual fills
  // anything. The full 1080 by 2340 size shows that the anchors stretch across the screen.
  EXPECT_EQ(rect->screenRect().width, 1080.0f);
  EXPECT_EQ(rect->screenRect().height, 2340.0f);
  EXPECT_EQ(pages->index, 0);
  EXPECT_EQ(Shown(), Only(0));
}

TEST_F(Manual, EveryOneFingerTapPagesForwardAndWraps) {
  OpenManual();
  struct Step {
    engine::Vector2 at;
    int index;
  };
  // The taps run in order on one manual, so each expected index builds on the last: from 0 to 1,
  // then 2, back to 0, and 1 again. The spots are spread out to show that the place of a tap
  // doesn't matter.
  const Step steps[] = {
      {{540, 1170}, 1},  // on the page text
      {{20, 20}, 2},     // a corner
      {{900, 300}, 0},   // after the last page, the first
      {{540, 2000}, 1},
  };
  for (const Step& s : steps) {
    Tap(s.at);
    EXPECT_EQ(pages->index, s.index);
    EXPECT_EQ(Shown(), Only(s.index));
  }
}

struct SecondFingerCase {
  const char* name;
  // When true, the first finger makes a complete tap while the second is still down; when false,
  // both lift before the same frame.
  bool secondStaysDown;
};
void PrintTo(const SecondFingerCase& c, std::ostream* os) { *os << c.name; }

class SecondFinger : public Manual, public ::testing::WithParamInterface<SecondFingerCase> {};

TEST_P(SecondFinger, TapDoesNotPage) {
  OpenManual();
  rt.input().InjectTouchDown(0, {300, 1000});
  rt.input().InjectTouchDown(1, {700, 1000});
  Frame();
  rt.input().InjectTouchUp(0);
  if (!GetParam().secondStaysDown) rt.input().InjectTouchUp(1);
  // Two frames, so that a page turn coming one frame after the release would also be noticed.
  Frame();
  Frame();
  EXPECT_EQ(pages->index, 0);
  EXPECT_EQ(Shown(), Only(0));
}

INSTANTIATE_TEST_SUITE_P(Manual, SecondFinger,
                         ::testing::Values(SecondFingerCase{"BothLiftedTogether", false},
                                           SecondFingerCase{"OneHeldTheOtherTaps", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Manual, TheHelpTapThatOpensItDoesNotPageIt) {
  // Skips OpenManual, since here the manual has to be opened by the tap itself.
  Build(std::nullopt);
  GameObject* help = ui::CreateUIObject("HelpButton", canvas->transform());
  help->AddComponent<ui::Image>();
  help->AddComponent<ui::Button>()->onClick.Add([this] { flow->ShowManual(); });
  Frame();
  // The click opens the manual during the tap, so the new panel could take the same touch for its
  // own and turn to page 1. It must still be on the first page.
  Tap(help);
  GameObject* opened = rt.Find("ManualPanel");
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetComponent<ManualPanel>()->index, 0);
  EXPECT_TRUE(opened->GetComponent<ManualPanel>()->pages[0]->activeSelf());
}

TEST_F(Manual, CloseButtonDestroysOnlyItsOwnOverlay) {
  OpenManual();
  GameObject* second = flow->ShowManual();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, manual) << "each command opens a new overlay";
  Frame();
  // Looks for the button inside the second manual, because both overlays have a CloseButton and
  // the same object name.
  Tap(second->transform()->Find("CloseButton")->gameObject());
  Frame();
  // Both are called "ManualPanel", so this only proves that the first is still found; the count
  // below, made by component, shows that the second is gone.
  EXPECT_EQ(flow->transform()->Find("ManualPanel"), manual->transform());
  EXPECT_EQ(manual->transform()->parent(), flow->transform());
  int overlays = 0;
  for (engine::Transform* child : flow->transform()->children())
    if (child->gameObject()->GetComponent<ManualPanel>()) ++overlays;
  EXPECT_EQ(overlays, 1);
}

TEST_F(Manual, WithoutPagesATapChangesNothing) {
  Build(std::nullopt);
  // A bare ManualPanel with an empty page list: there is no page to turn to or wrap around to, so
  // the tap must leave index at 0.
  auto* empty = ui::CreateUIObject("EmptyManual", canvas->transform())->AddComponent<ManualPanel>();
  Frame();
  Tap(engine::Vector2{540, 1170});
  EXPECT_EQ(empty->index, 0);
}

}  // namespace
