/*
 * Drives a toast through the runtime's clock and checks when its own object, its text and its
 * image are active. The fixture opens the toast scene before the test body runs; the body then
 * calls ShowToast and moves time on with RunFrames or RunFor. One frame is run first where the
 * toast's start-up has to be over, and left out where a message has to survive it.
 */
#include <gtest/gtest.h>

#include "support/UiScreenFixture.h"
#include "common/Toast.h"
#include "scenes/ToastTemplate.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {

class ToastTest : public uitest::Screen {
 protected:
  Common::Toast* toast = nullptr;
  void SetUp() override {
    Screen::SetUp();
    toast = Open(scenes::ToastTemplate())->GetComponent<Common::Toast>();
  }
  bool Visible() const {
    return toast->gameObject()->activeSelf() && toast->m_Text->activeSelf() && toast->m_Image->activeSelf();
  }
  // Not the opposite of Visible: with some of the three objects on and others off, both return
  // false, so a half-done switch fails either check.
  bool Hidden() const {
    return !toast->gameObject()->activeSelf() && !toast->m_Text->activeSelf() && !toast->m_Image->activeSelf();
  }
  std::string Text() const { return toast->m_Text->GetComponent<ui::Text>()->text; }
};

TEST_F(ToastTest, HiddenAtStartThenShownForOneAndAHalfSeconds) {
  rt.RunFrames(1);
  ASSERT_NE(toast->m_Text, nullptr);
  ASSERT_NE(toast->m_Image, nullptr);
  EXPECT_EQ(toast->m_Text->name(), "Text");
  EXPECT_EQ(toast->m_Image->name(), "Image");
  EXPECT_TRUE(Hidden());

  toast->ShowToast("已保存");
  EXPECT_TRUE(Visible());
  EXPECT_EQ(Text(), "已保存");
  // Reads at 1.4 s and 1.6 s enclose the 1.5 s limit, so the exact frame of the hide does not
  // matter.
  rt.RunFor(1.4f);
  EXPECT_TRUE(Visible());
  rt.RunFor(0.2f);
  EXPECT_TRUE(Hidden());
}

TEST_F(ToastTest, ASecondMessageReplacesTheTextAndRestartsTheTime) {
  rt.RunFrames(1);
  toast->ShowToast("第一条");
  rt.RunFor(1.0f);
  toast->ShowToast("第二条");
  EXPECT_EQ(Text(), "第二条");
  rt.RunFor(1.0f);  // 2 s after the first: the first hide was cancelled
  EXPECT_TRUE(Visible());
  // 1.4 s after the second message, then 1.6 s: the same limits, counted from the second call.
  rt.RunFor(0.4f);
  EXPECT_TRUE(Visible());
  rt.RunFor(0.2f);
  EXPECT_TRUE(Hidden());
}

TEST_F(ToastTest, AMessageShownBeforeTheFirstFrameIsNotHiddenByStartUp) {
  toast->ShowToast("刚打开");
  rt.RunFrames(1);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(Text(), "刚打开");
  rt.RunFor(1.6f);
  EXPECT_TRUE(Hidden());
}

TEST_F(ToastTest, AShownToastLetsTapsThroughToTheScreen) {
  engine::GameObject* below = ui::CreateUIObject("Below", canvas->transform());
  ui::RectTransform::Of(below)->Stretch();
  below->transform()->SetSiblingIndex(0);  // under the toast
  int clicks = 0;
  below->AddComponent<ui::Button>()->onClick.Add([&] { ++clicks; });
  rt.RunFrames(1);
  toast->ShowToast("提示");
  // The tap aims at the toast's image, yet the button beneath it has to count it.
  Tap(toast->m_Image);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Visible());
}

}  // namespace
