#include "layout/Layout.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "layout/CameraRotateAround.h"
#include "layout/LayoutDraw3D.h"
#include "layout/RoamingCamera.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

void Paint(ui::Image* image, ui::Text* text, engine::Color color) {
  if (image) image->color = color;
  if (text) text->color = color;
}

void Show(engine::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

}  // namespace

void Layout::Start() {
  Show(layout2dGo, true);
  Paint(layout2d, layout2dText, kHighlight);
  Show(layout3dGo, false);
  mainLight = runtime().FindWithTag(kLightsTag);
}

void Layout::SwitchSceneLight(bool on) {
  if (mainLight) mainLight->SetActive(on);
}

void Layout::UseRoamingCamera(bool on) {
  if (!roamingCamera) return;
  roamingCamera->gameObject()->SetActive(on);
  if (layoutDraw3D && layoutDraw3D->localCamera) layoutDraw3D->localCamera->gameObject()->SetActive(!on);
}

void Layout::On2D() {
  UseRoamingCamera(false);
  SwitchSceneLight(true);
  Show(layout2dGo, true);
  Paint(layout2d, layout2dText, kHighlight);
  Show(layout3dGo, false);
  Paint(layout3d, layout3dText, kNormal);
  Paint(roaming, roamingText, kNormal);
}

void Layout::On3D() {
  UseRoamingCamera(false);
  SwitchSceneLight(false);  // the 3D view brings its own lights
  Show(layout2dGo, false);
  Paint(layout2d, layout2dText, kNormal);
  Show(layout3dGo, true);
  if (layout3dGo)
    if (auto* builder = layout3dGo->GetComponent<LayoutDraw3D>()) builder->Draw();
  Paint(layout3d, layout3dText, kHighlight);
  Paint(roaming, roamingText, kNormal);
}

void Layout::OnRoaming() {
  Paint(layout2d, layout2dText, kNormal);
  Paint(layout3d, layout3dText, kNormal);
  Paint(roaming, roamingText, kHighlight);

  // The walk-through needs the model: as the 3D button, then the walker's
  // camera instead of the orbit camera.
  LayoutDraw3D* builder = layout3dGo ? layout3dGo->GetComponent<LayoutDraw3D>() : nullptr;
  if (!builder || !roamingCamera) return;
  SwitchSceneLight(false);
  Show(layout2dGo, false);
  Show(layout3dGo, true);
  builder->Draw();
  if (!builder->localCamera || !builder->localCamera->target) return;  // nothing built: nothing to walk in
  UseRoamingCamera(true);
  if (!roamingPlaced_) {
    // On the floor, at the plan's centre where that is inside the room; looking
    // north (the stage's +z).
    const engine::Vector3 spot =
        RoamingCamera::StandingSpot(builder->FloorOutlines(), builder->localCamera->target->position());
    roamingCamera->Enter(spot, 0.0f);
    roamingPlaced_ = true;
  }
}

void Layout::OnBack() {
  // The light is the scene's, not part of this screen, so it must be on again before the screen
  // goes; after On3D it would otherwise stay off.
  SwitchSceneLight(true);
  engine::Destroy(gameObject());
}
