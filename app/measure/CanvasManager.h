#pragma once
// Screen order of the measuring scene, on its UI canvas: the scanning
// guidance first; 2 s after the first plane is recognised, the tool menu and
// the aim reticle; the help command opens the manual overlay on top.
//
//   Scanning  --first RecogizedPlaneEvent-->  Plane found  --Next (2 s)-->  Measuring
//
// Start-up shows the banner advert (gravity 0, bottom), the guidance panel,
// subscribes to the plane event and hides the reticle's object (the AimPanel's
// own object, so it makes no hit tests while scanning). Next hides the
// guidance, plays the tool menu in, shows the reticle and removes the banner.
// A missing or failing advert plug-in costs one log line, never the flow.
//
// The plane handler removes itself on its first call, so the event raised
// again on later physics steps never schedules a second Next. Next called
// directly before start-up (a scene or test that skips scanning) ends
// scanning for good: the start-up that follows does nothing. Disabling this
// component cancels a pending Next (delayed calls are cancelled on disable).
//
// All references are scene objects set by the scene builder; this component
// owns none of them. A reference left unset skips its own step (with a log
// line at start-up), so a partial scene still runs the rest of the flow.
// Templates are opened as children of this object.
// Main thread only.

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Template.h"

namespace engine {
class GameObject;
}
namespace Preview {
class WorldARController;
}
class AimPanel;
class MenuPanel;

class CanvasManager : public engine::Component {
 public:
  static constexpr float kNextDelaySeconds = 2.0f;

  Preview::WorldARController* worldARController = nullptr;  // scene-set: plane events
  engine::GameObject* demonstrationPanel = nullptr;         // scene-set: carries DemonstrationPanel
  AimPanel* aimPanel = nullptr;                             // scene-set: centre reticle
  MenuPanel* menuPanel = nullptr;                           // scene-set: tool menu
  engine::Template layoutPrefab;                            // layout screen, carries Layout
  engine::Template manualPrefab;                            // manual overlay, carries ManualPanel
  engine::Template inputsPrefab;                            // name and address dialog, carries Inputs

  // Shows the guidance, listens for the first plane, hides the reticle.
  void Start() override;
  // The help command: opens a new manual overlay over the whole canvas.
  // Returns the overlay's root (nullptr, with a log line, for an empty template).
  engine::GameObject* ShowManual();
  // Leaves scanning: hides the guidance, shows the tool menu and the reticle.
  void Next();
  // The layout command: opens a new name and address dialog; its OK opens
  // a layout screen for the shared segments with the name, address and place.
  void ShowLayout();
  // Opens the layout screen and hands it the dialog's values (the 2D view
  // gets an empty time, so it stamps its own).
  void _inputs_OkInputEvent(const std::string& _name, const std::string& _address, float _longtitude,
                            float _latitude);
  // Stops reacting to planes.
  void OnDestroy() override;

  // Makes an instance of `t` under this object, at scale 1, filling its anchors.
  engine::GameObject* OpenScreen(const engine::Template& t);

 private:
  // Shared with the plane handler, which may outlive this component: the
  // controller can be torn down before or after us, so OnDestroy never
  // touches it; a handler that finds us gone removes itself on its next call.
  struct Subscription {
    CanvasManager* owner = nullptr;
    int token = 0;
  };
  void OnRecognizedPlane();
  std::shared_ptr<Subscription> subscription_;
  bool scanning_ = true;  // until Next
};
