// The measuring screen shows its state: the chosen tool's button is marked,
// a mode change names the new mode, and the mode icon in the bottom bar is
// a button that changes the mode as 模式 does. Played by scenario on scene
// Main, presses going through the event system.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/MainOnPhone.h"
#include "measure/GosManager.h"
#include "measure/MenuPanel.h"
#include "measure/ToolItem.h"
#include "model/Global.h"

using Halvorn::Global;

namespace {

class ScreenState : public testing::Test, protected MainOnPhone {
 protected:
  void SetUp() override {
    ASSERT_NE(driver, nullptr);
    PlayThrough(R"({ "look": { "from": [0, 1.4, -0.6], "at": [0, 0, 0.4], "seconds": 0.5 } },
                   { "expectText": "工具", "within": 8 }, { "wait": 0.6 })");
  }
  // The names of the tool buttons that carry the mark.
  std::vector<std::string> Marked() const {
    std::vector<std::string> names;
    for (ToolItem* item : scene.menuPanel->gameObject()->GetComponentsInChildren<ToolItem>(true))
      if (item->chosen() && item->_chosen && item->_chosen->activeSelf()) names.push_back(item->GetValue().name);
    return names;
  }
};

TEST_F(ScreenState, TheChosenToolsButtonIsMarked) {
  EXPECT_EQ(Marked(), std::vector<std::string>{"墙"}) << "the catalog's first tool";
  PlayThrough(R"({ "press": "ToolsButton" }, { "wait": 0.6 }, { "press": "单开门" }, { "wait": 0.1 })");
  ASSERT_EQ(Global::tool->name, "单开门");
  EXPECT_EQ(Marked(), std::vector<std::string>{"单开门"});
}

TEST_F(ScreenState, EachModeChangeIsNamedAndTheModeIconChangesTheModeToo) {
  struct Step {
    const char* press;
    OperationMode mode;
    const char* name;
  };
  const Step steps[] = {{"ModeButton", OperationMode::corner, "角点模式"},
                        {"ModeIcon", OperationMode::choice, "选择模式"},
                        {"ModeIcon", OperationMode::aim, "准星模式"}};
  for (const Step& step : steps) {
    PlayThrough(std::string(R"({ "press": ")") + step.press + R"(" }, { "expectText": ")" + step.name +
         R"(", "within": 0.2 })");
    EXPECT_EQ(scene.gosManager->operationMode, step.mode) << step.press;
  }
  EXPECT_EQ(Global::linesManager.Count(), 0) << "a press on the icon places no point";
  EXPECT_EQ(scene.gosManager->line, nullptr);
}

}  // namespace
