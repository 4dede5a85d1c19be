/*
 * Builds the layout screen: a 2D plan view, a 3D view and a bottom bar that switches between 2D,
 * 3D and roaming. The 3D view is a stage of real objects that cameras render into a texture, and a
 * UI image shows that texture. The orbit camera's template and the walk-through camera share the
 * one texture. The builders here mostly create objects and store pointers to them in the
 * LayoutDraw3D, LayoutDraw2D and Layout components, so each component must exist before the parts
 * that refer to it.
 */
#include "LayoutTemplate.h"
#include "DialogTemplate.h"
#include "PlanEditTemplate.h"
#include "UiBuild.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Light.h"
#include "engine/Material.h"
#include "engine/Mathf.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Primitives.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Texture2D.h"
#include "layout/CameraRotateAround.h"
#include "layout/Layout.h"
#include "layout/LayoutDraw2D.h"
#include "layout/PlanZoom.h"
#include "layout/LayoutDraw3D.h"
#include "layout/PolygonDrawer.h"
#include "layout/RoamingCamera.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RawImage.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Used both for the bar's height and for the 2D view's lower inset, so the two stay flush when it
// changes.
constexpr float kBarHeight = 220.0f;
// The strip above the 2D plan that holds the back, save and export buttons; the sun controls are
// placed by it too.
constexpr float kHeaderHeight = 180.0f;
constexpr Color kBarColor{0.08f, 0.08f, 0.1f, 0.85f};
constexpr Color kScreenColor{0.16f, 0.17f, 0.19f, 1.0f};

// Returns a new material on each call, so recolouring one does not affect another.
std::shared_ptr<engine::Material> NewMaterial(const char* name, Color color) {
  auto m = std::make_shared<engine::Material>();
  m->name = name;
  m->color = color;
  return m;
}

// Gives the builder one material for each kind of part. The glass ones have an alpha below 1, from
// 0.35 to 0.5, so the room behind shows through; the solid ones stay at 1.
void SetMaterials(LayoutDraw3D* d) {
  d->wallMaterial = NewMaterial("Wall", {0.93f, 0.91f, 0.87f, 1.0f});
  d->glassMaterial = NewMaterial("Glass", {0.62f, 0.80f, 0.95f, 0.35f});
  d->singleDoorMaterial = NewMaterial("SingleDoor", {0.60f, 0.40f, 0.24f, 1.0f});
  d->glassSingleDoorMaterial = NewMaterial("GlassSingleDoor", {0.55f, 0.76f, 0.90f, 0.50f});
  d->negGlassSingleDoorMaterial = NewMaterial("NegGlassSingleDoor", {0.45f, 0.68f, 0.86f, 0.45f});
  d->doubleDoorMaterial = NewMaterial("DoubleDoor", {0.47f, 0.30f, 0.18f, 1.0f});
  d->glassDoubleDoorMaterial = NewMaterial("GlassDoubleDoor", {0.50f, 0.72f, 0.80f, 0.45f});
  d->sidingDoorMaterial = NewMaterial("SidingDoor", {0.74f, 0.57f, 0.38f, 1.0f});
  d->glassSidingDoorMaterial = NewMaterial("GlassSidingDoor", {0.58f, 0.84f, 0.82f, 0.40f});
  d->rollingDoorMaterial = NewMaterial("RollingDoor", {0.58f, 0.60f, 0.64f, 1.0f});
}

// The light is directional, so the object's rotation matters and its position does not.
engine::Light* AddLight(GameObject* g, Color color, float intensity, engine::LightShadows shadows) {
  auto* light = g->AddComponent<engine::Light>();
  light->type = engine::LightType::Directional;
  light->color = color;
  light->intensity = intensity;
  light->shadows = shadows;
  return light;
}

// A vertical field of view of at least 60 degrees that is also at least 50
// degrees across: on a tall phone a 60-degree view is only 30 degrees wide,
// and a turned model's corners left the picture.
float WideFieldOfView(const engine::ScreenState& screen) {
  // A screen without a height counts as square, which avoids a division by zero and gives the 60
  // degree minimum.
  const float aspect = screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;
  // Half the width wanted at distance 1 is tan 25°, about 0.466; dividing by the aspect gives half
  // the height. At 1080 x 2340 the aspect is 0.46, so the result is 1.01 and the angle about 91
  // degrees. At 1920 x 1080 it would be 29, so 60 wins. The floor of 0.1 keeps a zero width from
  // dividing by zero and caps the angle near 156 degrees.
  const float across = std::tan(25.0f * engine::Mathf::Deg2Rad) / std::max(aspect, 0.1f);
  return std::max(60.0f, 2.0f * std::atan(across) * engine::Mathf::Rad2Deg);
}

// The walk-through camera, inactive until the roaming button: the same
// picture as the orbit camera, seen from eye height inside the model.
RoamingCamera* BuildRoamingCamera(GameObject* stage, std::shared_ptr<engine::Texture2D> picture) {
  GameObject* g = engine::CreateObject("RoamingCamera", stage->transform());
  auto* camera = g->AddComponent<engine::Camera>();
  camera->targetTexture = std::move(picture);
  camera->fieldOfView = WideFieldOfView(g->runtime().screen());
  // Half the orbit camera's distance, since a walker comes close to walls, and anything nearer
  // than this plane is cut away.
  camera->nearClipPlane = 0.05f;
  camera->depth = 1.0f;
  // Draws just the Model layer; an object on another layer does not appear in the picture.
  camera->cullingMask = 1 << engine::LayerMask::Model;
  camera->backgroundColor = {0.90f, 0.92f, 0.95f, 1.0f};
  auto* walker = g->AddComponent<RoamingCamera>();
  // Switched off once its components are in place, so that it does not draw into the picture it
  // shares with the orbit camera.
  g->SetActive(false);
  return walker;
}

// The 3D frame of the view: model root, ground, sun and environment lights.
GameObject* BuildStage(GameObject* view, LayoutDraw3D* builder) {
  // The stage hangs under the view, so hiding the view hides the model, ground and lights with it.
  GameObject* stage = engine::CreateObject("Stage", view->transform());
  GameObject* model = engine::CreateObject("Model", stage->transform());
  builder->parent = model->transform();

  GameObject* ground = engine::CreateObject("Ground", stage->transform());
  // Without this layer the cameras' masks would leave the ground out of the picture.
  ground->SetLayer(engine::LayerMask::Model);
  // Slightly below zero height, so the ground does not coincide with surfaces lying at 0.
  ground->transform()->SetLocalPosition({0.0f, -0.02f, 0.0f});
  ground->transform()->SetLocalScale({10.0f, -0.005f, 10.0f});
  ground->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::CreateMesh(engine::PrimitiveType::Cube);
  ground->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(NewMaterial("Ground", {0.60f, 0.70f, 0.55f, 1.0f}));
  builder->groundTransform = ground->transform();

  GameObject* sun = engine::CreateObject("Sun", stage->transform());
  AddLight(sun, {1.0f, 0.95f, 0.84f, 1.0f}, builder->sunIntensity, engine::LightShadows::Soft);
  // The sun gets no direction here; the builder receives the object itself.
  builder->sun = sun;

  GameObject* env = engine::CreateObject("EnvLights", stage->transform());
  GameObject* key = engine::CreateObject("EnvLight1", env->transform());
  // The two environment lights face opposite ways, with yaws of -30 and 150 degrees. The second
  // has half the intensity, so the far sides are lit more weakly but do not go dark.
  key->transform()->SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
  AddLight(key, Color::white(), 1.0f, engine::LightShadows::None);
  GameObject* fill = engine::CreateObject("EnvLight2", env->transform());
  fill->transform()->SetLocalEulerAngles({30.0f, 150.0f, 0.0f});
  AddLight(fill, Color::white(), 0.5f, engine::LightShadows::None);
  // Off at first, which leaves the sun as the stage's one active light; the builder holds the
  // parent object, so one call can switch both.
  env->SetActive(false);
  builder->envLights = env;
  return stage;
}

// Sunlight button and clock, upper right of the 3D view.
void BuildSunControls(GameObject* view, LayoutDraw3D* builder) {
  GameObject* button = ui::CreateUIObject("SunShineAnalyzeButton", view->transform());
  // Measured from the view's top right corner: 150 wide and 130 high, ending 20 above the header's
  // lower edge. The clock below uses the same height and ends 20 to the left of this button.
  Layout(button, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-190, -kHeaderHeight + 20}, {-40, -30});
  auto* icon = button->AddComponent<ui::Image>();
  icon->sprite = engine::Resources::LoadSprite(LayoutDraw3D::kSunOnIcon);
  icon->preserveAspect = true;
  button->AddComponent<ui::Button>()->onClick.Add([builder] { builder->OnSunShineAnalyze(); });
  builder->sunShineAnalyzeImage = icon;

  GameObject* clock = ui::CreateUIObject("SunClock", view->transform());
  Layout(clock, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-420, -kHeaderHeight + 20}, {-210, -30});
  builder->sunShineAnalyzeText = CenteredLabel(clock, "05:00", 48, Color::white());
  builder->sunShineAnalyzeText->outline = true;  // over sky, ground and model alike
}

// The parts of a bar cell that the Layout component keeps after the cell is built.
struct BarButton {
  ui::Image* icon;
  ui::Text* label;
};

// One cell of the bottom bar: a clear hit area, an icon (resource path) and a
// label under it.
BarButton MakeBarButton(const char* name, GameObject* bar, int cell, const char* icon, const char* caption,
                        std::function<void()> action) {
  GameObject* g = ui::CreateUIObject(name, bar->transform());
  const float third = 1.0f / 3.0f;
  // Cells are thirds of the bar: cell 1 reaches from 1/3 to 2/3 of the width and takes the full
  // height.
  Layout(g, {third * static_cast<float>(cell), 0}, {third * static_cast<float>(cell + 1), 1}, {0.5f, 0.5f}, {0, 0},
         {0, 0});
  g->AddComponent<ui::Image>()->color = Color::clear();
  g->AddComponent<ui::Button>()->onClick.Add(std::move(action));

  GameObject* iconObject = ui::CreateUIObject("Icon", g->transform());
  // An 80 x 80 icon, 30 below the cell's top. In a bar 220 high it covers 110 to 190 from the
  // bottom, and the label covers 20 to 100, which leaves a gap of 10.
  Layout(iconObject, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {-40, -110}, {40, -30});
  auto* image = iconObject->AddComponent<ui::Image>();
  image->sprite = engine::Resources::LoadSprite(icon);
  image->preserveAspect = true;
  // The icon must not take the tap from the cell's own image, which carries the button.
  image->raycastTarget = false;

  GameObject* text = ui::CreateUIObject("Text", g->transform());
  Layout(text, {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {0, 100});
  return {image, CenteredLabel(text, caption, 44, Color::white())};
}

// The 3D view's builder with its camera picture, templates, materials,
// stage and sun controls, on `view3d`.
struct View3DParts {
  // These are returned because the full screen also needs them to add the walk-through camera and
  // the plan editor.
  LayoutDraw3D* builder;
  GameObject* stage;
  std::shared_ptr<engine::Texture2D> picture;
};
// Adds the builder first, since the stage and the sun controls read from it and write into it.
View3DParts Fill3DView(GameObject* view3d) {
  auto* builder = view3d->AddComponent<LayoutDraw3D>();
  // Starts empty at 0 x 0. The UI image and the cameras hold this same object, so what a camera
  // renders into it is what the image shows.
  auto picture = std::make_shared<engine::Texture2D>(0, 0, std::vector<uint8_t>{});
  picture->name = "Layout3D camera picture";
  GameObject* pictureObject = ui::CreateUIObject("Picture", view3d->transform());
  auto* pictureImage = pictureObject->AddComponent<ui::RawImage>();
  pictureImage->SetTexture(picture);
  // The picture fills the whole view, so it is kept from catching taps.
  pictureImage->raycastTarget = false;
  Layout(pictureObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  builder->cameraPrefab = LayoutCameraTemplate(picture);
  builder->floorPrefab = LayoutFloorTemplate();
  SetMaterials(builder);
  GameObject* stage = BuildStage(view3d, builder);
  BuildSunControls(view3d, builder);
  return {builder, stage, picture};
}

}  // namespace

// The 3D view on its own, without walk-through camera, plan editor or button bar.
engine::Template Layout3DTemplate() {
  return engine::Template{"Layout3D", [](GameObject& root) { Fill3DView(&root); }};
}

engine::Template LayoutCameraTemplate(std::shared_ptr<engine::Texture2D> picture) {
  // The lambda holds its own reference to the texture, so the picture outlives the function that
  // made it, and each camera opened from this template renders into the same one.
  return engine::Template{"LayoutCamera", [picture](GameObject& root) {
    auto* camera = root.AddComponent<engine::Camera>();
    camera->targetTexture = picture;
    camera->fieldOfView = WideFieldOfView(root.runtime().screen());
    camera->nearClipPlane = 0.1f;
    camera->depth = 1.0f;
    camera->cullingMask = 1 << engine::LayerMask::Model;
    camera->backgroundColor = {0.90f, 0.92f, 0.95f, 1.0f};
    // Uses the same layer as the culling mask, so the camera collides with what it can draw.
    root.AddComponent<CameraRotateAround>()->CollisionLayerMask = 1 << engine::LayerMask::Model;
  }};
}

engine::Template LayoutFloorTemplate() {
  // Made once, outside the lambda: the floors opened from one template share this material, and
  // recolouring it changes them together.
  auto material = NewMaterial("Floor", {0.78f, 0.66f, 0.50f, 1.0f});
  return engine::Template{"Floor", [material](GameObject& root) {
    root.AddComponent<PolygonDrawer>()->material = material;
  }};
}

engine::Template LayoutTemplate() {
  return engine::Template{"Layout", [](GameObject& root) {
    // The cameras draw only the Model layer, so a screen on the UI layer stays out of their
    // picture.
    root.SetLayer(engine::LayerMask::UI);
    Layout(&root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    root.AddComponent<ui::Image>()->color = kScreenColor;
    // The leading colons select the component class; inside this namespace plain Layout is the
    // helper that places rectangles.
    auto* screen = root.AddComponent<::Layout>();

    // The 2D view: the plan image drawn by the 2D plan bridge, with its save button.
    GameObject* view2d = ui::CreateUIObject("Layout2D", root.transform());
    // Keeps the bar and the header free: on a canvas 2340 high the plan gets 2340 - 220 - 180 =
    // 1940.
    Layout(view2d, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, kBarHeight}, {0, -kHeaderHeight});
    auto* plan = view2d->AddComponent<LayoutDraw2D>();
    plan->image = view2d->AddComponent<ui::RawImage>();
    auto* zoom = view2d->AddComponent<PlanZoom>();
    // Zooming works on the very image the plan is drawn into, so both components must hold the
    // same one.
    zoom->image = plan->image;
    plan->dialog = DialogTemplate();
    GameObject* save = ui::CreateUIObject("SaveButton", view2d->transform());
    // Positive offsets from the view's top edge put the button above the view, in the header: 20
    // to 150 above that edge is 30 to 160 below the screen's top.
    Layout(save, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-240, 20}, {-40, kHeaderHeight - 30});
    save->AddComponent<ui::Image>()->color = kBarColor;
    Caption(save, "保存", 44, Color::white());
    save->AddComponent<ui::Button>()->onClick.Add([plan] { plan->save(); });
    plan->saveBotton = save;
    GameObject* exportImage = ui::CreateUIObject("ExportButton", view2d->transform());
    Layout(exportImage, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-300, 20}, {-40, kHeaderHeight - 30});
    exportImage->AddComponent<ui::Image>()->color = kBarColor;
    Caption(exportImage, "存入相册", 44, Color::white());
    exportImage->AddComponent<ui::Button>()->onClick.Add([plan] { plan->SaveImage(); });
    // It overlaps the save button's place, so it starts hidden; the plan component holds both
    // objects.
    exportImage->SetActive(false);
    plan->exportButton = exportImage;
    screen->layout2dGo = view2d;
    screen->layoutDraw2D = plan;

    GameObject* view3d = ui::CreateUIObject("Layout3D", root.transform());
    // Unlike the plan, the 3D view fills the whole screen and runs on behind the header and the
    // bar.
    Layout(view3d, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    const View3DParts parts = Fill3DView(view3d);
    LayoutDraw3D* builder = parts.builder;
    // Given the orbit camera's texture, so roaming appears in the same UI image without a second
    // one.
    screen->roamingCamera = BuildRoamingCamera(parts.stage, parts.picture);
    screen->layout3dGo = view3d;
    // Hidden from the start (the screen's start-up would hide it a frame
    // later): the sun clock must not flash over the 2D plan.
    view3d->SetActive(false);
    screen->layoutDraw3D = builder;
    // Set only now because the editor needs the 3D builder as well as the plan.
    zoom->editor = BuildPlanEditor(view2d, plan, builder);

    // The back button and the bar hang under the root, not under a view, so they stay visible when
    // the views are switched.
    GameObject* back = ui::CreateUIObject("BackButton", root.transform());
    Layout(back, {0, 1}, {0, 1}, {0.5f, 0.5f}, {40, -kHeaderHeight + 30}, {240, -40});
    back->AddComponent<ui::Image>()->color = kBarColor;
    Caption(back, "返回", 44, Color::white());
    back->AddComponent<ui::Button>()->onClick.Add([screen] { screen->OnBack(); });

    GameObject* bar = ui::CreateUIObject("ButtonBar", root.transform());
    Layout(bar, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kBarHeight});
    bar->AddComponent<ui::Image>()->color = kBarColor;
    // The handlers keep a plain pointer to the Layout component, which lives on the root above
    // these buttons.
    const BarButton b2d =
        MakeBarButton("Layout2DButton", bar, 0, ::Layout::k2DIcon, "2D", [screen] { screen->On2D(); });
    const BarButton b3d =
        MakeBarButton("Layout3DButton", bar, 1, ::Layout::k3DIcon, "3D", [screen] { screen->On3D(); });
    const BarButton bRoam =
        MakeBarButton("RoamingButton", bar, 2, ::Layout::kRoamingIcon, "漫游", [screen] { screen->OnRoaming(); });
    // The icons and labels go to the screen component, which can then change them when the mode
    // changes.
    screen->layout2d = b2d.icon;
    screen->layout2dText = b2d.label;
    screen->layout3d = b3d.icon;
    screen->layout3dText = b3d.label;
    screen->roaming = bRoam.icon;
    screen->roamingText = bRoam.label;
  }};
}

}  // namespace scenes
