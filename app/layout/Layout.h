#pragma once
// The layout screen: a full-screen panel with the 2D plan view and the 3D
// model view of the current segments, a bar of three buttons (2D, 3D,
// roaming) and a back button. It only switches which view object is shown,
// recolours the buttons (golden yellow for the active one, white for the
// others), switches the scene's own light (the first object tagged
// "Lights", which may be missing) and asks the 3D builder to build.
//
// Openers instantiate the layout screen template under their canvas and
// pass the layout's place through layoutDraw3D (and its name, address and
// time through layoutDraw2D). The model is built on the first press of the
// 3D button that finds segments and then only hidden and shown. OnBack
// destroys the whole screen, with both views, the model and its camera.
//
// All references are set by the template; the screen owns none of them
// (they are objects of its own tree). A reference left unset skips its step.
// Main thread only.

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
}
namespace ui {
class Image;
class Text;
}  // namespace ui
class LayoutDraw2D;
class LayoutDraw3D;
class RoamingCamera;

class Layout : public engine::Component {
 public:
  static constexpr engine::Color kHighlight{1.0f, 0.83f, 0.0f, 1.0f};
  static constexpr engine::Color kNormal{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr const char* kLightsTag = "Lights";
  // Icons of the 2D, 3D and roaming buttons: white shapes, so that the
  // button colours above tint them.
  static constexpr const char* k2DIcon = "UI/Layout/2D";
  static constexpr const char* k3DIcon = "UI/Layout/3D";
  static constexpr const char* kRoamingIcon = "UI/Layout/漫游";

  LayoutDraw2D* layoutDraw2D = nullptr;  // the 2D plan bridge on layout2dGo
  LayoutDraw3D* layoutDraw3D = nullptr;  // the 3D model builder on layout3dGo
  engine::GameObject* layout2dGo = nullptr;
  ui::Image* layout2d = nullptr;
  ui::Text* layout2dText = nullptr;
  engine::GameObject* layout3dGo = nullptr;
  ui::Image* layout3d = nullptr;
  ui::Text* layout3dText = nullptr;
  ui::Image* roaming = nullptr;
  ui::Text* roamingText = nullptr;
  engine::GameObject* mainLight = nullptr;  // looked up at start-up; may stay none
  RoamingCamera* roamingCamera = nullptr;   // scene-set: the walk-through camera, on an inactive object

  // Shows the 2D view with its button highlighted, hides the 3D view and
  // looks up the scene light.
  void Start() override;

  void OnBack();
  void On2D();
  void On3D();
  // Recolours the buttons, then walks through the model: the 3D view (built
  // on first need) seen by the roaming camera from inside, at eye height in
  // the plan's centre looking north the first time, where it was left after.
  void OnRoaming();

 private:
  void SwitchSceneLight(bool on);
  // Shows the orbit camera's picture or the walker's.
  void UseRoamingCamera(bool on);
  bool roamingPlaced_ = false;
};
