// The measuring screen's layout command: the name and address dialog, its
// confirmation opening the layout screen over the measuring screen with the
// dialog's values, and back returning to the segments as they were.
//
// A small measuring screen from the real parts (tool menu, reticle on a
// simulated tracking session, measuring controller, segment template), the
// real name and address dialog and layout screen templates, and a simulated
// phone whose location fix gives the dialog its place. Fingers go in through
// engine::Input.

#include <gtest/gtest.h>

#include "MeasuringScreenFixture.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "device/LocalClock.h"
#include "device/SimulatedPhone.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "geo/Inputs.h"
#include "layout/Layout.h"
#include "layout/LayoutDraw2D.h"
#include "layout/LayoutDraw3D.h"
#include "measure/AimPanel.h"
#include "measure/CanvasManager.h"
#include "measure/GosManager.h"
#include "measure/MenuPanel.h"
#include "model/Global.h"
#include "model/Line.h"
#include "scenes/DialogTemplate.h"
#include "scenes/InputsTemplate.h"
#include "scenes/LayoutTemplate.h"
#include "scenes/MenuPanelTemplate.h"
#include "scenes/SegmentTemplate.h"
#include "tracking/ARCameraRig.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/TrackingFixtures.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/InputField.h"
#include "ui/RectTransform.h"
#include "ui/UIAnimation.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using Halvorn::Global;

namespace {

constexpr float kDefaultLongitude = 114.40957f;
constexpr float kDefaultLatitude = 30.460993f;

const std::string kFloor = tracking_test::WorldText(
    "", R"({"id": "floor", "kind": "floor", "discoveredAt": 0,
            "vertices": [[-10, 0, -10], [10, 0, -10], [10, 0, 10], [-10, 0, 10]]})");

using measuretest::kWall;

// A collected segment as it stood, with the object that shows it.
struct Seg {
  const Line* line;
  std::string tool;
  int group;
  Vector3 start;
  Vector3 end;
  bool shown;
};

std::vector<Seg> Segments() {
  std::vector<Seg> out;
  for (int i = 0; i < Global::linesManager.Count(); ++i) {
    const Line* l = Global::linesManager.Get(i);
    out.push_back({l, l->toolName, l->groupID, l->GetStart(), l->GetEnd(), l->gameObject()->activeInHierarchy()});
  }
  return out;
}

void ExpectSameSegments(const std::vector<Seg>& now, const std::vector<Seg>& before) {
  ASSERT_EQ(now.size(), before.size());
  for (size_t i = 0; i < now.size(); ++i) {
    const std::string at = "segment " + std::to_string(i);
    EXPECT_EQ(now[i].line, before[i].line) << at;
    EXPECT_EQ(now[i].tool, before[i].tool) << at;
    EXPECT_EQ(now[i].group, before[i].group) << at;
    EXPECT_EQ(now[i].start, before[i].start) << at;
    EXPECT_EQ(now[i].end, before[i].end) << at;
    EXPECT_EQ(now[i].shown, before[i].shown) << at;
  }
}

using measuretest::kEye;
using measuretest::kScreenCentre;

class LayoutCommand : public measuretest::MeasuringScreen {
 protected:
  LayoutCommand() : MeasuringScreen(kFloor) {}

  std::optional<device::SimulatedPhone> phone;

  void SetUp() override {
    using namespace std::chrono;
    device::LocalClock::SetFixedNow(sys_days{year{2019} / 5 / 14} + hours{1} + minutes{30} + seconds{12});
    ASSERT_TRUE(device::LocalClock::SetFixedZone("Asia/Shanghai"));
    // The phone's fix is in Shanghai; no network, so the address stays as typed.
    phone.emplace(rt);
    phone->SetLocationEnabledByUser(true);
    phone->SetLocationInitSeconds(0.5);
    phone->SetLocationFix({31.2304f, 121.4737f, 4.0f, 5.0f, 0.0});
    phone->SetReachability(device::NetworkReachability::NotReachable);

    BuildScreen();
    canvasManager->inputsPrefab = scenes::InputsTemplate();
    canvasManager->layoutPrefab = scenes::LayoutTemplate();
    // The tool menu's controls, wired as scene Main wires them.
    MenuButton("ButtonHeader/LayoutButton")->onClick.Add([this] { canvasManager->ShowLayout(); });
    menuPanel->okButton->GetComponent<ui::Button>()->onClick.Add([this] { gos->OnOk(); });
    StartMeasuring();
    Global::tool = kWall;
  }
  void TearDown() override {
    device::LocalClock::SetFixedNow(std::nullopt);
    device::LocalClock::SetFixedZone(std::nullopt);
    MeasuringScreen::TearDown();
  }

  void Press(GameObject* element) {
    ASSERT_NE(element, nullptr);
    TapScreen(ui::RectTransform::Of(element)->screenRect().center());
  }
  void AimAt(Vector2 floor) {
    service.SetCameraPose({floor.x, kEye, floor.y}, Quaternion::Euler(90, 0, 0));
    Frames(3);
  }
  // Measures a run through the floor points: a tap on each but the last,
  // then OK with the reticle on the last.
  void Measure(const std::vector<Vector2>& corners) {
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
      AimAt(corners[i]);
      TapScreen(kScreenCentre);
    }
    AimAt(corners.back());
    Press(canvasManager->menuPanel->okButton);
    rt.RunFor(0.8f);
  }

  // Screens of a kind open over the measuring screen, in sibling order.
  template <class T>
  std::vector<T*> Open() const {
    std::vector<T*> out;
    for (engine::Transform* t : canvas->transform()->children())
      if (!t->gameObject()->isDestroyed())
        if (T* c = t->gameObject()->GetComponent<T>()) out.push_back(c);
    return out;
  }
  static GameObject* Child(const engine::Component* screen, const std::string& path) {
    engine::Transform* t = screen->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  // Types a name and an address into the dialog and confirms it with OK.
  void Confirm(Inputs* dialog, const std::string& name, const std::string& address) {
    dialog->_name->SetText(name);
    dialog->_address->SetText(address);
    Press(dialog->okButton->gameObject());
  }
};


TEST_F(LayoutCommand, ConfirmingTheDialogOpensTheLayoutScreenWithItsValuesAndBackReturnsToTheSegments) {
  Measure({{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}});
  Measure({{6, 0}, {8, 0}});
  const std::vector<Seg> before = Segments();
  ASSERT_EQ(before.size(), 5u);
  ASSERT_EQ(before.back().group, 1);

  Press(MenuButton("ButtonHeader/LayoutButton")->gameObject());
  std::vector<Inputs*> dialogs = Open<Inputs>();
  ASSERT_EQ(dialogs.size(), 1u);
  Inputs* dialog = dialogs[0];
  EXPECT_EQ(dialog->transform()->parent(), canvasManager->transform());
  EXPECT_TRUE(Open<Layout>().empty());  // the layout screen waits for the confirmation
  rt.RunFor(2.0f);                      // the location fix comes in
  const float longitude = dialog->longitude;
  const float latitude = dialog->latitude;
  ASSERT_NE(longitude, kDefaultLongitude);
  ASSERT_NE(latitude, kDefaultLatitude);

  Global::northAngle = 30.0f;
  Confirm(dialog, "阳光花园 1201", "上海市黄浦区");
  EXPECT_TRUE(Open<Inputs>().empty());
  const std::vector<Layout*> layouts = Open<Layout>();
  ASSERT_EQ(layouts.size(), 1u);
  Layout* layout = layouts[0];
  // Over the measuring screen, which stays alive underneath.
  EXPECT_EQ(layout->transform()->GetSiblingIndex(), static_cast<int>(canvas->transform()->children().size()) - 1);
  EXPECT_TRUE(menu->activeInHierarchy());
  EXPECT_TRUE(layout->layoutDraw2D->gameObject()->activeInHierarchy());

  LayoutDraw2D* plan = layout->layoutDraw2D;
  EXPECT_EQ(plan->_name, "阳光花园 1201");
  EXPECT_EQ(plan->_address, "上海市黄浦区");
  EXPECT_EQ(plan->_longitude, longitude);
  EXPECT_EQ(plan->_latitude, latitude);
  EXPECT_TRUE(plan->bInit);
  // Handed no time, the 2D view stamped its first drawing itself.
  rt.RunFrames(1);
  ASSERT_TRUE(plan->now.has_value());
  EXPECT_EQ(plan->_dateTime, "2019-05-14 09:30:12");
  EXPECT_EQ(layout->layoutDraw3D->longitude, longitude);
  EXPECT_EQ(layout->layoutDraw3D->latitude, latitude);

  // The 3D model is built from the segments, turned by the north angle,
  // without moving them; back closes everything the layout screen made.
  Press(Child(layout, "ButtonBar/Layout3DButton"));
  ASSERT_TRUE(layout->layoutDraw3D->bDraw);
  Press(Child(layout, "BackButton"));
  EXPECT_TRUE(Open<Layout>().empty());
  EXPECT_EQ(rt.Find("LayoutCamera"), nullptr);
  EXPECT_TRUE(menu->activeInHierarchy());
  ExpectSameSegments(Segments(), before);
  EXPECT_EQ(Global::linesManager.groupCounter(), 2);

  // Measuring goes on where it stopped: the next run gets the next group.
  Measure({{0, 5}, {2, 5}});
  ASSERT_EQ(Global::linesManager.Count(), 6);
  EXPECT_EQ(Global::linesManager.Get(5)->groupID, 2);
}

TEST_F(LayoutCommand, EachLayoutCommandOpensItsOwnDialogAndEachConfirmationItsOwnLayoutScreen) {
  Measure({{0, 0}, {3, 0}, {3, 3}});
  const std::vector<Seg> before = Segments();

  canvasManager->ShowLayout();
  canvasManager->ShowLayout();
  const std::vector<Inputs*> dialogs = Open<Inputs>();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_NE(dialogs[0], dialogs[1]);
  rt.RunFor(2.0f);

  // The later dialog lies on top; its confirmation opens one layout screen,
  // and leaves the earlier dialog open.
  Confirm(dialogs[1], "二号", "地址二");
  std::vector<Layout*> layouts = Open<Layout>();
  ASSERT_EQ(layouts.size(), 1u);
  EXPECT_EQ(layouts[0]->layoutDraw2D->_name, "二号");
  EXPECT_EQ(layouts[0]->layoutDraw2D->_address, "地址二");
  EXPECT_EQ(Open<Inputs>(), std::vector<Inputs*>{dialogs[0]});
  Press(Child(layouts[0], "BackButton"));
  ASSERT_TRUE(Open<Layout>().empty());

  Confirm(dialogs[0], "一号", "地址一");
  layouts = Open<Layout>();
  ASSERT_EQ(layouts.size(), 1u);
  EXPECT_EQ(layouts[0]->layoutDraw2D->_name, "一号");
  EXPECT_EQ(layouts[0]->layoutDraw2D->_address, "地址一");
  EXPECT_TRUE(Open<Inputs>().empty());
  Press(Child(layouts[0], "BackButton"));
  EXPECT_TRUE(Open<Layout>().empty());
  ExpectSameSegments(Segments(), before);
}

}  // namespace
