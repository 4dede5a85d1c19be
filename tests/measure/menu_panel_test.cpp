/*
 * Runs the tool menu panel in virtual time and checks its OK button, tool list, mode icon and tool
 * selection. Each test gets a panel that SetUp has opened and run for one frame, then calls the
 * panel or taps it, and advances rt before reading state. ShoworHideOkButton is a toggle, so what
 * a call does depends on the calls before it, and tests that loop over cases must leave the button
 * hidden for the next round. The button's object turns active as a fade-in begins and inactive as
 * a fade-out ends, while bOkBtnShow changes only when a fade is over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/UiScreenFixture.h"
#include "measure/MenuPanel.h"
#include "scenes/MenuPanelTemplate.h"
#include "ui/Image.h"

namespace {

using ui::UIAnimation;

class MenuPanelTest : public uitest::Screen {
 protected:
  engine::GameObject* menu = nullptr;
  MenuPanel* panel = nullptr;

  void SetUp() override {
    Screen::SetUp();
    menu = Open(scenes::MenuPanelTemplate());
    panel = menu->GetComponent<MenuPanel>();
    rt.RunFrames(1);
  }
  engine::GameObject* Ok() const { return panel->okButton; }
  float OkAlpha() const { return Ok()->GetComponent<ui::Image>()->color.a; }
  // Layout is synced before the read, so the height is current even when no frame has run since it
  // was set, as right after ToggleToolsScrollView.
  float OkY() const {
    ui::RectTransform::SyncLayout(Ok()->transform());
    return Ok()->transform()->localPosition().y;
  }
  // The path must name an existing child of the menu, since the result of Find is used directly.
  engine::GameObject* Named(const char* path) const { return menu->transform()->Find(path)->gameObject(); }
};

TEST_F(MenuPanelTest, StartsWithTheOkButtonHiddenAndNothingShown) {
  EXPECT_FALSE(UIAnimation::playOnStart());
  EXPECT_FALSE(Ok()->activeSelf());
  EXPECT_FLOAT_EQ(OkAlpha(), 0.0f);
  EXPECT_FALSE(panel->bOkBtnShow);
  EXPECT_FALSE(panel->bShowToolsScrollView);
  EXPECT_FLOAT_EQ(OkY(), MenuPanel::kOkLowY);
  EXPECT_FALSE(panel->bottomBar->gameObject()->activeSelf());
  EXPECT_FALSE(panel->buttonHeader->gameObject()->activeSelf());
  EXPECT_FALSE(panel->toolsScrollView->gameObject()->activeSelf());
}

// playOnStart is static and SetUp's own panel has already switched it off, so each round sets it
// back to true first. No frame runs between Open and the check, so an enabled panel must clear the
// flag while it is being opened.
TEST_F(MenuPanelTest, OnlyAnEnabledPanelSwitchesOffPlayAtStart) {
  for (bool enabled : {true, false}) {
    UIAnimation::SetPlayOnStart(true);
    const engine::Template base = scenes::MenuPanelTemplate();
    // SetEnabled comes after the normal build because MenuPanel has to exist on the root before
    // GetComponent can find it.
    const engine::Template t{"MenuPanel", [base, enabled](engine::GameObject& root) {
                               base.build(root);
                               root.GetComponent<MenuPanel>()->SetEnabled(enabled);
                             }};
    Open(t);
    EXPECT_EQ(UIAnimation::playOnStart(), !enabled) << "enabled: " << enabled;
  }
}

TEST_F(MenuPanelTest, ShowPlaysInTheBarAndTheHeader) {
  panel->Show();
  EXPECT_EQ(panel->bottomBar->state(), UIAnimation::State::Showing);
  EXPECT_EQ(panel->buttonHeader->state(), UIAnimation::State::Showing);
  // Show leaves the tool list alone; only the bar and the header come in.
  EXPECT_FALSE(panel->toolsScrollView->gameObject()->activeSelf());
  rt.RunFor(0.5f);
  EXPECT_EQ(panel->bottomBar->state(), UIAnimation::State::Shown);
  EXPECT_EQ(panel->buttonHeader->state(), UIAnimation::State::Shown);
}

// The OK button's fade timeline: 0.1 s of waiting, then 0.5 s of fading.
TEST_F(MenuPanelTest, OkButtonFadesInThenOut) {
  panel->ShoworHideOkButton();
  EXPECT_TRUE(Ok()->activeSelf()) << "visible at once";
  rt.RunFor(0.05f);
  EXPECT_FLOAT_EQ(OkAlpha(), 0.0f);
  // Now 0.35 s after the call, which is 0.25 s into the 0.5 s fade, so alpha is near the middle.
  // The next step reaches 0.65 s, past the end at 0.6 s.
  rt.RunFor(0.3f);
  EXPECT_GT(OkAlpha(), 0.1f);
  EXPECT_LT(OkAlpha(), 0.99f);
  EXPECT_FALSE(panel->bOkBtnShow);
  rt.RunFor(0.3f);
  EXPECT_FLOAT_EQ(OkAlpha(), 1.0f);
  EXPECT_TRUE(panel->bOkBtnShow);

  // The same call now fades out, on the same 0.1 s plus 0.5 s timeline, and the object has to stay
  // active until alpha reaches 0.
  panel->ShoworHideOkButton();
  rt.RunFor(0.05f);
  EXPECT_FLOAT_EQ(OkAlpha(), 1.0f);
  EXPECT_TRUE(Ok()->activeSelf());
  rt.RunFor(0.3f);
  EXPECT_GT(OkAlpha(), 0.01f);
  EXPECT_LT(OkAlpha(), 0.9f);
  EXPECT_TRUE(Ok()->activeSelf());
  EXPECT_TRUE(panel->bOkBtnShow) << "shown until the fade-out is over";
  rt.RunFor(0.3f);
  EXPECT_FLOAT_EQ(OkAlpha(), 0.0f);
  EXPECT_FALSE(Ok()->activeSelf());
  EXPECT_FALSE(panel->bOkBtnShow);
}

// A run ended before the button finished fading in (a tap, then OK right away).
TEST_F(MenuPanelTest, AHideWhileFadingInEndsHiddenAndTheNextRunShowsIt) {
  // A gap of 0.05 s falls in the wait before the fade, and 0.3 s falls 0.2 s into it. bOkBtnShow
  // is still false at both moments, so the second call cannot take its direction from that flag
  // alone.
  for (float gap : {0.05f, 0.3f}) {
    panel->ShoworHideOkButton();
    rt.RunFor(gap);
    panel->ShoworHideOkButton();
    rt.RunFor(1.0f);
    EXPECT_FALSE(Ok()->activeSelf()) << gap;
    EXPECT_FALSE(panel->bOkBtnShow) << gap;

    panel->ShoworHideOkButton();  // the next run
    rt.RunFor(1.0f);
    EXPECT_TRUE(Ok()->activeSelf()) << gap;
    EXPECT_FLOAT_EQ(OkAlpha(), 1.0f) << gap;
    EXPECT_TRUE(panel->bOkBtnShow) << gap;
    // Hides the button again so that the second gap starts from the same state as the first.
    panel->ShoworHideOkButton();
    rt.RunFor(1.0f);
    ASSERT_FALSE(Ok()->activeSelf()) << gap;
  }
}

TEST_F(MenuPanelTest, HideOkButtonJumpsToHiddenFromAnyState) {
  struct Case {
    const char* name;
    std::function<void(MenuPanel*, engine::Runtime&)> reach;
  };
  // The times follow the fade timeline: 0.05 s is inside the wait, 0.3 s inside the fade and 0.7 s
  // past its end at 0.6 s.
  const Case cases[] = {
      {"hidden", [](MenuPanel*, engine::Runtime&) {}},
      {"waiting to fade in", [](MenuPanel* p, engine::Runtime& r) { p->ShoworHideOkButton(); r.RunFor(0.05f); }},
      {"fading in", [](MenuPanel* p, engine::Runtime& r) { p->ShoworHideOkButton(); r.RunFor(0.3f); }},
      {"shown", [](MenuPanel* p, engine::Runtime& r) { p->ShoworHideOkButton(); r.RunFor(0.7f); }},
      {"fading out",
       [](MenuPanel* p, engine::Runtime& r) {
         p->ShoworHideOkButton();
         r.RunFor(0.7f);
         p->ShoworHideOkButton();
         r.RunFor(0.3f);
       }},
  };
  for (const Case& c : cases) {
    c.reach(panel, rt);
    panel->HideOkButton();
    EXPECT_FALSE(Ok()->activeSelf()) << c.name;
    EXPECT_FALSE(panel->bOkBtnShow) << c.name;
    // One second outlasts a whole fade, so a fade left running by HideOkButton would show up here.
    rt.RunFor(1.0f);
    EXPECT_FALSE(Ok()->activeSelf()) << c.name << ": no pending fade brings it back";
    EXPECT_FALSE(panel->bOkBtnShow) << c.name;

    panel->ShoworHideOkButton();  // the next run fades in from nothing
    rt.RunFor(0.05f);
    // Alpha 0 during the wait proves that HideOkButton reset it, since in the "shown" case it
    // stood at 1.
    EXPECT_FLOAT_EQ(OkAlpha(), 0.0f) << c.name;
    rt.RunFor(0.7f);
    EXPECT_TRUE(panel->bOkBtnShow) << c.name;
    panel->HideOkButton();
  }
}

TEST_F(MenuPanelTest, TheToolsButtonOpensAndClosesTheListAndTheOkButtonFollows) {
  panel->Show();
  rt.RunFor(0.5f);
  panel->ShoworHideOkButton();
  rt.RunFor(0.7f);
  engine::GameObject* toolsButton = Named("ButtonHeader/ToolsButton");

  // The tap goes through the real button, so its wiring to the list is tested too. The OK button
  // is fully shown by now, which makes it glide to the new height instead of jumping.
  Tap(toolsButton);
  EXPECT_TRUE(panel->bShowToolsScrollView);
  EXPECT_TRUE(panel->toolsScrollView->gameObject()->activeSelf());
  rt.RunFor(0.25f);
  EXPECT_GT(OkY(), MenuPanel::kOkLowY);
  EXPECT_LT(OkY(), MenuPanel::kOkHighY) << "moving over 0.5 s";
  rt.RunFor(0.3f);
  EXPECT_FLOAT_EQ(OkY(), MenuPanel::kOkHighY);

  Tap(toolsButton);
  EXPECT_FALSE(panel->bShowToolsScrollView);
  // The flag drops at once, but the list's object stays active until its closing animation is
  // over.
  rt.RunFor(0.6f);
  EXPECT_FALSE(panel->toolsScrollView->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(OkY(), MenuPanel::kOkLowY);
}

TEST_F(MenuPanelTest, AHiddenOkButtonTakesItsHeightAtOnce) {
  panel->ToggleToolsScrollView();
  // Read with no time passed: a hidden button has no glide to wait for.
  EXPECT_FLOAT_EQ(OkY(), MenuPanel::kOkHighY);
  panel->ShoworHideOkButton();
  rt.RunFor(0.7f);
  EXPECT_FLOAT_EQ(OkY(), MenuPanel::kOkHighY) << "shows up where the open list wants it";
}

TEST_F(MenuPanelTest, AModeChangeClosesTheListAndLowersTheOkButton) {
  panel->ShoworHideOkButton();
  panel->ToggleToolsScrollView();
  // Covers both the 0.6 s fade and the 0.5 s move, which started together.
  rt.RunFor(0.7f);
  ASSERT_FLOAT_EQ(OkY(), MenuPanel::kOkHighY);
  ASSERT_TRUE(panel->toolsScrollView->gameObject()->activeSelf());

  panel->ToggleMode(OperationMode::corner);
  EXPECT_FALSE(panel->bShowToolsScrollView);
  EXPECT_EQ(panel->toolsScrollView->state(), UIAnimation::State::Hiding);
  rt.RunFor(0.6f);
  EXPECT_FALSE(panel->toolsScrollView->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(OkY(), MenuPanel::kOkLowY);

  // ToggleMode only ever closes the list here; were it to flip the list's state, this second call
  // would open it.
  panel->ToggleMode(OperationMode::choice);  // list closed: stays closed
  EXPECT_FALSE(panel->bShowToolsScrollView);
  EXPECT_FALSE(panel->toolsScrollView->gameObject()->activeSelf());
}

TEST_F(MenuPanelTest, EachModeShowsItsIcon) {
  struct Case {
    OperationMode mode;
    const char* icon;  // resource path; null: unchanged
  };
  // Order matters because the icon carries over between rows: none must keep the SelectMode icon
  // set just before it, and the value 7, which no other row uses, must keep the corner icon.
  const Case cases[] = {
      {OperationMode::corner, "UI/Menu Panel/CornerMeasureMode"},
      {OperationMode::choice, "UI/Menu Panel/SelectMode"},
      {OperationMode::none, nullptr},
      {OperationMode::aim, "UI/Menu Panel/AimMeasureMode"},
      {OperationMode::corner, "UI/Menu Panel/CornerMeasureMode"},
      {static_cast<OperationMode>(7), nullptr},
  };
  for (const Case& c : cases) {
    const auto before = panel->modeIcon->sprite;
    panel->ToggleMode(c.mode);
    const auto expected = c.icon ? engine::Resources::LoadSprite(c.icon) : before;
    // Without this check, a sprite that failed to load could match an empty icon and pass.
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(panel->modeIcon->sprite, expected) << static_cast<int>(c.mode);
  }
}

TEST_F(MenuPanelTest, TheSetSelectedToolMessageSelectsTheTool) {
  engine::GameObject* deep = Named("BottomBar/ToolIcon");
  Tool tool{"栏杆", 3, 13, engine::Resources::LoadSprite("UI/Tools/栏杆")};
  // Sent from a child two levels down, so the message has to climb to the panel. The std::any
  // holds a Tool, and the receiver must unwrap it as that exact type.
  EXPECT_TRUE(deep->SendMessageUpwards("SetSelectedTool", std::any(tool)));
  ASSERT_TRUE(Halvorn::Global::tool.has_value());
  EXPECT_EQ(Halvorn::Global::tool->name, "栏杆");
  EXPECT_EQ(panel->toolIcon->sprite, tool.sprite);
}

}  // namespace
