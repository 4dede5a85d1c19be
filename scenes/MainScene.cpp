/*
 * Assembles the measuring screen in a single pass: objects and components are created first, then
 * handed to each other as plain pointers, then the menu buttons get their actions. The canvas
 * object carries the screen flow (CanvasManager), while a separate object carries the measuring
 * controller and its draft keeper; presses in the menu go to one or the other. Templates for
 * screens that open later are only stored here, whereas the guidance, toast and menu are opened at
 * once. The whole assembly sits between BeginBuild and EndBuild, so fields may be filled in long
 * after their component was added.
 */
#include "MainScene.h"

#include <cmath>
#include <memory>

#include "DemonstrationPanelTemplate.h"
#include "DialogTemplate.h"
#include "InputsTemplate.h"
#include "LayoutTemplate.h"
#include "ManualTemplate.h"
#include "MenuPanelTemplate.h"
#include "SegmentTemplate.h"
#include "ToastTemplate.h"
#include "SceneLight.h"
#include "UiBuild.h"
#include "ar/DeviceChanged.h"
#include "ar/SessionComponent.h"
#include "ar/WorldARController.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "measure/AimPanel.h"
#include "measure/CanvasManager.h"
#include "measure/ClosingHint.h"
#include "common/Toast.h"
#include "measure/GosManager.h"
#include "measure/MeasuringDraftKeeper.h"
#include "measure/MenuPanel.h"
#include "measure/ToolsLoader.h"
#include "tracking/ARCameraRig.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"

namespace scenes {
namespace {

// A flat ring of 8 cm lying in the reticle's x-z plane.
std::shared_ptr<engine::Mesh> ReticleMesh() {
  // Each of the 24 steps adds an inner vertex at index 2i and an outer one at 2i + 1, and joins
  // them to the next step's pair with two triangles.
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "Reticle";
  const int sides = 24;
  const float inner = 0.03f, outer = 0.04f;
  for (int i = 0; i < sides; ++i) {
    const float a = static_cast<float>(i) * 6.2831855f / static_cast<float>(sides);
    mesh->vertices.push_back({std::cos(a) * inner, 0, std::sin(a) * inner});
    mesh->vertices.push_back({std::cos(a) * outer, 0, std::sin(a) * outer});
    // The modulo closes the ring: for i = 23, n is 46 and m wraps to 0, giving the triangles 46,
    // 0, 47 and 0, 1, 47.
    const int n = 2 * i, m = 2 * ((i + 1) % sides);
    // This index order makes the cross product of each triangle's first two edges point along +y,
    // the upper side of the ring; swapping two indices would turn it over.
    for (int index : {n, m, n + 1, m, m + 1, n + 1}) mesh->triangles.push_back(index);
  }
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

// Binds an action to a button found by name among the menu's children or, failing that, its
// grandchildren; the first match wins. A missing object or one without a ui::Button is logged and
// skipped, so the rest of the screen still builds. `menu` must not be null.
void Wire(engine::GameObject* menu, const char* name, std::function<void()> action) {
  engine::Transform* t = menu->transform()->Find(name);
  if (!t) {
    // Search one level deeper: the header buttons sit in their row.
    for (engine::Transform* child : menu->transform()->children())
      if ((t = child->Find(name))) break;
  }
  ui::Button* button = t ? t->gameObject()->GetComponent<ui::Button>() : nullptr;
  if (!button) {
    engine::Log::Error(std::string("scene Main: no button '") + name + "' in the tool menu");
    return;
  }
  button->onClick.Add(std::move(action));
}

}  // namespace

// Has no early return, so each BeginBuild is matched by EndBuild. In the result, menuPanel is null
// when the menu could not be opened or has no MenuPanel; the code below checks for that before
// using it.
MainScene BuildMainScene(float fieldOfView) {
  engine::Runtime& rt = engine::Runtime::Current();
  MainScene scene;
  rt.BeginBuild();  // everything is wired before any Awake runs

  rt.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
  CreateSceneLight();

  engine::GameObject* cameraObject = rt.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  // The camera and the rig get the same angle, so both start from one field of view.
  cameraObject->AddComponent<engine::Camera>()->fieldOfView = fieldOfView;
  cameraObject->AddComponent<tracking::ARCameraRig>()->fieldOfView = fieldOfView;

  engine::GameObject* canvasObject = ui::CreateCanvas("Canvas");
  scene.canvas = canvasObject->GetComponent<ui::Canvas>();

  engine::GameObject* sessionObject = rt.CreateObject("ARSession");
  scene.session = sessionObject->AddComponent<SessionComponent>();
  scene.session->_canvas = scene.canvas;
  scene.session->_dialog = DialogTemplate();
  sessionObject->AddComponent<DeviceChanged>();

  scene.worldARController = rt.CreateObject("WorldARController")->AddComponent<Preview::WorldARController>();

  engine::GameObject* reticle = rt.CreateObject("Reticle");
  reticle->AddComponent<engine::MeshFilter>()->mesh = ReticleMesh();
  reticle->AddComponent<engine::MeshRenderer>();

  // Added early, but its panels and templates are assigned further down, once they exist.
  scene.canvasManager = canvasObject->AddComponent<CanvasManager>();
  engine::GameObject* guidance = ui::OpenScreen(DemonstrationPanelTemplate(), *scene.canvas);

  engine::GameObject* aimObject = ui::CreateUIObject("AimPanel", canvasObject->transform());
  // Anchors at 0 and 1 with zero offsets stretch the panel over the whole canvas, so children
  // anchored at 0.5 are centred on the screen.
  Layout(aimObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  scene.aimPanel = aimObject->AddComponent<AimPanel>();
  scene.aimPanel->aim = reticle;
  engine::GameObject* cross = ui::CreateUIObject("Crosshair", aimObject->transform());
  Layout(cross, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-60, -60}, {60, 60});
  auto* crossImage = cross->AddComponent<ui::Image>();
  crossImage->sprite = engine::Resources::LoadSprite("UI/Aim/Crosshair");
  // The cross is only a mark; with this off it does not take pointers at the screen centre.
  crossImage->raycastTarget = false;

  // How to close a room: a hint above the cross, a green ring for the
  // first corner, and a toast for the closed room's area.
  engine::GameObject* hintObject = ui::CreateUIObject("ClosingHint", aimObject->transform());
  // 660 x 90, starting 110 above the centre; the cross reaches up to 60, which leaves a gap of 50.
  Layout(hintObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-330, 110}, {330, 200});
  auto* hintBackground = hintObject->AddComponent<ui::Image>();
  hintBackground->color = {0.1f, 0.1f, 0.1f, 0.7f};
  hintBackground->raycastTarget = false;
  Caption(hintObject, ClosingHint::kHint, 40, ClosingHint::kClosingColor);
  hintObject->SetActive(false);
  engine::GameObject* corner = rt.CreateObject("ClosingCorner");
  corner->AddComponent<engine::MeshFilter>()->mesh = ReticleMesh();
  corner->AddComponent<engine::MeshRenderer>()->material().color = ClosingHint::kClosingColor;
  // Widens the ring's outer radius from 0.04 to 0.088, so the corner marker is larger than the
  // reticle; y stays 1 because the mesh is flat.
  corner->transform()->SetLocalScale({2.2f, 1.0f, 2.2f});
  corner->SetActive(false);
  engine::GameObject* toastObject = ui::OpenScreen(ToastTemplate(), *scene.canvas);
  // Sits on the aim panel rather than on the hint or the corner, since both of those start
  // inactive and are switched separately.
  auto* closing = aimObject->AddComponent<ClosingHint>();
  closing->hint = hintObject;
  closing->cornerMarker = corner;
  closing->crosshair = crossImage;
  closing->toast = toastObject ? toastObject->GetComponent<Common::Toast>() : nullptr;

  engine::GameObject* menu = ui::OpenScreen(MenuPanelTemplate(), *scene.canvas);
  scene.menuPanel = menu ? menu->GetComponent<MenuPanel>() : nullptr;
  // The menu shares the closing hint's toast instead of opening a second one; it may be null.
  if (scene.menuPanel) scene.menuPanel->modeToast = closing->toast;

  scene.canvasManager->worldARController = scene.worldARController;
  scene.canvasManager->demonstrationPanel = guidance;
  scene.canvasManager->aimPanel = scene.aimPanel;
  scene.canvasManager->menuPanel = scene.menuPanel;
  scene.canvasManager->manualPrefab = ManualTemplate();
  scene.canvasManager->inputsPrefab = InputsTemplate();
  scene.canvasManager->layoutPrefab = LayoutTemplate();

  engine::GameObject* controller = rt.CreateObject("GosManager");
  scene.gosManager = controller->AddComponent<GosManager>();
  scene.gosManager->_canvas = canvasObject;
  scene.gosManager->_dialog = DialogTemplate();
  scene.gosManager->_line = SegmentTemplate();
  scene.gosManager->closingHint = closing;

  if (menu) {
    // The lambdas outlive this function, so they copy these pointers; capturing the local `scene`
    // by reference would leave them dangling.
    GosManager* gos = scene.gosManager;
    CanvasManager* flow = scene.canvasManager;
    Wire(menu, "OkButton", [gos] { gos->OnOk(); });
    Wire(menu, "ModeButton", [gos] { gos->OnMode(); });
    // Lies inside the bottom bar, so Wire finds it on its second, deeper search; it runs the same
    // command as ModeButton.
    Wire(menu, "ModeIcon", [gos] { gos->OnMode(); });
    Wire(menu, "DeleteButton", [gos] { gos->OnDelete(); });
    Wire(menu, "HelpButton", [flow] { flow->ShowManual(); });
    Wire(menu, "LayoutButton", [flow] { flow->ShowLayout(); });
    Wire(menu, "UndoButton", [gos] { gos->OnUndo(); });
    Wire(menu, "RedoButton", [gos] { gos->OnRedo(); });
    // Undo and redo are direct children of the menu root, so one Find is enough. The controller
    // gets the objects themselves, not the ui::Button, because they start inactive and are shown
    // as a whole.
    if (engine::Transform* undo = menu->transform()->Find("UndoButton")) gos->undoButton = undo->gameObject();
    if (engine::Transform* redo = menu->transform()->Find("RedoButton")) gos->redoButton = redo->gameObject();
  }

  auto* keeper = controller->AddComponent<MeasuringDraftKeeper>();
  keeper->gosManager = scene.gosManager;
  keeper->_canvas = canvasObject;
  keeper->_dialog = DialogTemplate();
  // Without a menu or a loader in it, toolsLoader keeps its default value.
  if (menu)
    if (engine::Transform* loader = menu->transform()->Find("ToolsLoader"))
      keeper->toolsLoader = loader->gameObject()->GetComponent<ToolsLoader>();

  // Must stay last: wiring added after this point would come too late for code that reads these
  // fields in Awake.
  rt.EndBuild();
  return scene;
}

}  // namespace scenes
