#pragma once
// A small measuring screen built from the real parts, shared by the
// measuring tests: the tool menu template, the dialog and segment templates,
// the aim reticle on a simulated tracking session (display 1080 x 2340), the
// AR camera rig on the main camera, the event system, the screen flow and
// the measuring controller. Fingers go in through engine::Input.

#include <gtest/gtest.h>

#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "measure/AimPanel.h"
#include "measure/CanvasManager.h"
#include "measure/GosManager.h"
#include "measure/MenuPanel.h"
#include "model/Global.h"
#include "model/Tool.h"
#include "scenes/DialogTemplate.h"
#include "scenes/MenuPanelTemplate.h"
#include "scenes/SegmentTemplate.h"
#include "tracking/ARCameraRig.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/TrackingFixtures.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/UIAnimation.h"

namespace measuretest {

constexpr float kEye = 1.4f;  // the phone's height while aiming straight down
inline const engine::Vector2 kScreenCentre{540.0f, 1170.0f};

// A 20 m floor at y = 0 and a table top 0.75 m up over x, z in [5, 6]; both
// known from the session's first frame. Beyond x = 10 there is no plane.
inline const std::string kFloorAndTable = tracking_test::WorldText(
    "", R"({"id": "floor", "kind": "floor", "discoveredAt": 0,
            "vertices": [[-10, 0, -10], [10, 0, -10], [10, 0, 10], [-10, 0, 10]]},
           {"id": "table", "kind": "table", "discoveredAt": 0,
            "vertices": [[5, 0.75, 5], [6, 0.75, 5], [6, 0.75, 6], [5, 0.75, 6]]})");

// Two tools as the catalog has them: the wall and a door (group, id).
inline const Tool kWall{"墙", 0, 1, nullptr};
inline const Tool kDoor{"单开门", 1, 2, nullptr};

// Shared state back to a fresh start of the app.
inline void ResetGlobals() { Halvorn::Global::Reset(); }

class MeasuringScreen : public ::testing::Test {
 protected:
  explicit MeasuringScreen(const std::string& world) : service{tracking_test::MustParse(world)} {}

  engine::Runtime rt;
  tracking::SimulatedTrackingService service;
  engine::GameObject* canvas = nullptr;
  CanvasManager* canvasManager = nullptr;
  engine::GameObject* menu = nullptr;
  MenuPanel* menuPanel = nullptr;
  engine::GameObject* reticle = nullptr;
  AimPanel* aimPanel = nullptr;
  GosManager* gos = nullptr;

  // Builds the screen; no frame runs and no button is wired yet.
  void BuildScreen() {
    ResetGlobals();
    ui::UIAnimation::SetPlayOnStart(true);
    engine::Log::SetStderrLevel(engine::LogLevel::Error);  // no advert plug-in here: it warns at start-up
    engine::Log::ClearLines();
    tracking_test::StartSession(service);
    service.SetDisplayGeometry(1080, 2340);
    tracking::TrackingService::SetCurrent(&service);

    canvas = ui::CreateCanvas("Canvas");
    canvasManager = canvas->AddComponent<CanvasManager>();
    rt.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
    menu = ui::OpenScreen(scenes::MenuPanelTemplate(), *canvas->GetComponent<ui::Canvas>());
    menuPanel = menu->GetComponent<MenuPanel>();
    reticle = rt.CreateObject("Aim");
    reticle->AddComponent<engine::MeshRenderer>();
    aimPanel = rt.CreateObject("AimPanel")->AddComponent<AimPanel>();
    aimPanel->aim = reticle;
    canvasManager->aimPanel = aimPanel;
    canvasManager->menuPanel = menuPanel;

    engine::GameObject* camera = rt.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<tracking::ARCameraRig>();

    gos = rt.CreateObject("GosManager")->AddComponent<GosManager>();
    gos->_canvas = canvas;
    gos->_dialog = scenes::DialogTemplate();
    gos->_line = scenes::SegmentTemplate();
  }

  // Start-up, then scanning over as 2 s after the first plane: the tool menu
  // (after its show animation) and the reticle are up.
  void StartMeasuring() {
    Frames(1);
    canvasManager->Next();
    rt.RunFor(0.6f);
  }

  void TearDown() override {
    tracking::TrackingService::SetCurrent(nullptr);
    ResetGlobals();
    ui::UIAnimation::SetPlayOnStart(true);
    engine::Resources::ResetRoot();
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
  }

  ui::Button* MenuButton(const char* path) const {
    return menu->transform()->Find(path)->gameObject()->GetComponent<ui::Button>();
  }

  // Frames with the phone where it is: the service takes its pose into the
  // frame (as the session does each frame), then the frame steps run.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      service.Update();
      rt.Step(1.0f / 60.0f);
    }
  }
  // One finger down in a frame and up in the next.
  void TapScreen(engine::Vector2 at = kScreenCentre) {
    rt.input().InjectTouchDown(0, at);
    rt.input().InjectTouchUp(0);
    Frames(2);
  }
};

}  // namespace measuretest
