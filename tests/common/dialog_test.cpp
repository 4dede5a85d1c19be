/*
 * Opens the real dialog template on a test canvas and checks its texts, its choice of buttons, its
 * events and how it closes. Show fills in the dialog, then a press raises the event of that button
 * and asks for the dialog to be destroyed, which takes effect as the frame ends. The tests
 * therefore look at subscriber counts and at whether an object named "Dialog" can still be found.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/UiScreenFixture.h"
#include "common/Dialog.h"
#include "scenes/DialogTemplate.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {

class DialogTest : public uitest::Screen {
 protected:
  // Runs one frame before handing the dialog over, so that the work of its first frame is done
  // when a test calls Show.
  Dialog* OpenDialog() {
    engine::GameObject* root = Open(scenes::DialogTemplate());
    rt.RunFrames(1);
    return root->GetComponent<Dialog>();
  }
  // Reads the button's own active flag, which is what differs between the cases, not whether its
  // parents are active.
  static bool Shown(ui::Button* b) { return b->gameObject()->activeSelf(); }
};

TEST_F(DialogTest, ShowFillsBothTextsAndPicksTheButtons) {
  struct Case {
    const char* name;
    std::vector<int> before;  // earlier Show calls on the same dialog
    int type;
    bool ok, cancel;
  };
  // The type is a set of bits, and 3 asks for both buttons. Values with neither bit, such as 0 and
  // 4, leave the buttons as the template or the last Show set them, which is why some cases call
  // Show beforehand.
  const Case cases[] = {
      {"OK only", {}, Dialog::MB_OK, true, false},
      {"Cancel only", {}, Dialog::MB_CANCEL, false, true},
      {"both", {}, Dialog::MB_OK | Dialog::MB_CANCEL, true, true},
      {"0 on a new dialog: as built", {}, 0, true, true},
      {"4 on a new dialog: as built", {}, 4, true, true},
      {"0 after OK only: left as they are", {Dialog::MB_OK}, 0, true, false},
      {"4 after Cancel only: left as they are", {Dialog::MB_CANCEL}, 4, false, true},
      {"second Show sets the buttons anew", {Dialog::MB_CANCEL}, Dialog::MB_OK, true, false},
      {"both again after OK only", {Dialog::MB_OK}, 3, true, true},
  };
  for (const Case& c : cases) {
    Dialog* d = OpenDialog();
    for (int type : c.before) d->Show("旧内容", "旧标题", type);
    d->Show("是否删除所有的测量线段？", "提示信息", c.type);
    EXPECT_EQ(d->content->text, "是否删除所有的测量线段？") << c.name;
    EXPECT_EQ(d->title->text, "提示信息") << c.name;
    EXPECT_EQ(Shown(d->okButton), c.ok) << c.name;
    EXPECT_EQ(Shown(d->cancelButton), c.cancel) << c.name;
    // Removes the dialog at once, so the next case starts from a fresh one with both buttons as
    // built.
    rt.DestroyImmediate(d->gameObject());
  }
}

// Taps the real buttons: each runs its own event's subscribers, and the
// dialog is gone after that frame, whether anyone subscribed or not.
TEST_F(DialogTest, EitherButtonRunsItsSubscribersThenCloses) {
  struct Case {
    const char* name;
    const char* button;
    int okSubscribers, cancelSubscribers;
    int okRuns, cancelRuns;
  };
  // Where the other event has subscribers too, its expected count is 0, which shows that a press
  // raises one event and not both.
  const Case cases[] = {
      {"OK with two subscribers", "Panel/OkButton", 2, 1, 2, 0},
      {"Cancel with a subscriber", "Panel/CancelButton", 1, 1, 0, 1},
      {"OK without subscribers", "Panel/OkButton", 0, 0, 0, 0},
      {"Cancel without subscribers", "Panel/CancelButton", 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Dialog* d = OpenDialog();
    d->Show("文件成功保存至系统相簿！", "提示信息", 3);
    int okRuns = 0, cancelRuns = 0;
    bool aliveDuringSubscriber = true;
    for (int i = 0; i < c.okSubscribers; ++i)
      d->OkEvent.Add([&, d] {
        ++okRuns;
        // Once false this stays false, so a single subscriber that runs after the destroy fails
        // the case.
        aliveDuringSubscriber = aliveDuringSubscriber && !d->gameObject()->isDestroyed();
      });
    for (int i = 0; i < c.cancelSubscribers; ++i)
      d->CancelEvent.Add([&, d] {
        ++cancelRuns;
        aliveDuringSubscriber = aliveDuringSubscriber && !d->gameObject()->isDestroyed();
      });
    engine::GameObject* button = d->transform()->Find(c.button)->gameObject();
    Tap(button);
    EXPECT_EQ(okRuns, c.okRuns) << c.name;
    EXPECT_EQ(cancelRuns, c.cancelRuns) << c.name;
    EXPECT_TRUE(aliveDuringSubscriber) << c.name << ": subscribers run before the dialog is destroyed";
    EXPECT_EQ(rt.Find("Dialog"), nullptr) << c.name;
  }
}

// Calls the handlers directly, as taps would each run frames and the dialog would be gone before
// the second press.
TEST_F(DialogTest, OnlyTheFirstPressCounts) {
  Dialog* d = OpenDialog();
  d->Show("是否删除当前选中的测量线段？", "提示信息", 3);
  int ok = 0, cancel = 0;
  d->OkEvent.Add([&] { ++ok; });
  d->CancelEvent.Add([&] { ++cancel; });
  d->OnOk();  // both in the same frame, before the destroy takes effect
  d->OnOk();
  d->OnCancel();
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(cancel, 0);
  rt.RunFrames(1);
  EXPECT_EQ(rt.Find("Dialog"), nullptr);
}

TEST_F(DialogTest, TheBackdropKeepsTapsFromTheScreenBelow) {
  // This button fills the canvas and is made before the dialog, so a tap at (100, 100) would reach
  // it if the dialog let the tap through.
  engine::GameObject* below = ui::CreateUIObject("Below", canvas->transform());
  ui::RectTransform::Of(below)->Stretch();
  int clicks = 0;
  below->AddComponent<ui::Button>()->onClick.Add([&] { ++clicks; });
  OpenDialog()->Show("先从\"工具\"菜单中选择一个测量类型", "提示信息", Dialog::MB_OK);
  Tap(engine::Vector2{100, 100});
  EXPECT_EQ(clicks, 0);
  EXPECT_NE(rt.Find("Dialog"), nullptr) << "a tap beside the buttons does not close it";
}

}  // namespace
