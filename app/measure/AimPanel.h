#pragma once
// The aim-mode reticle: a 3D marker where the line of sight through the
// screen centre meets a detected plane, laid on the measuring height and
// snapped onto segments already collected. The measuring controller reads
// GetPosition() as the candidate point of each frame.
//
// Each frame while this component runs (and bShow holds) it makes one hit
// test at the screen centre through tracking::TrackingService::Current() and
// uses the first result that is a plane. No service, no hit or bShow false:
// the reticle object is hidden, which GetPosition() reports as
// (0, INVALID_VALUE, 0). The first plane hit while the measuring height is
// unset defines Halvorn::Global::DEFINE_Y_VALUE; later hits keep that height
// and follow the hit in X and Z only. While the height is released
// (Global::bHeightFollowsPoint) every hit defines it anew.
//
// Tracking noise: the hit is laid onto its plane made level and averaged
// while the phone is held still (ReticleSteadier); a point that no segment
// snaps onto snaps onto a found wall's foot or two walls' corner
// (WallCornerSnap), and the reticle then shows a size larger. See
// Preview::MeasuringAids for the switches.
//
// Colour: whenever the plane under the reticle is another plane object than
// the last one found (planes compared by address, which the service keeps
// stable), the colour steps on through `colors`, wrapping after the last.
// The plane of a frame without a hit is not forgotten.
//
// Ownership: `aim` is a scene object set by the scene builder and must be
// set before start-up; `material` is the reticle renderer's own material
// copy, owned by that renderer. `arPlane` is owned by the tracking service.
// Main thread only.

#include <array>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Vector3.h"
#include "measure/ReticleSteadier.h"
#include "measure/WallCornerSnap.h"
#include "tracking/HitResult.h"
#include "tracking/Plane.h"

namespace engine {
class GameObject;
}

class AimPanel : public engine::Component {
 public:
  static constexpr int kColorCount = 10;
  static constexpr float kSpinDegreesPerSecond = 60.0f;

  engine::GameObject* aim = nullptr;           // scene-set: the reticle object, with a renderer
  const tracking::Plane* arPlane = nullptr;    // plane under the reticle when last found
  bool bShow = true;                           // hit-tests each frame while true
  bool bRotate = false;                        // spin about its own up axis instead of the plane's turn
  std::array<engine::Color, kColorCount> colors = {
      engine::Color(0 / 255.0f, 251 / 255.0f, 220 / 255.0f),
      engine::Color(209 / 255.0f, 143 / 255.0f, 251 / 255.0f),
      engine::Color(251 / 255.0f, 143 / 255.0f, 205 / 255.0f),
      engine::Color(255 / 255.0f, 186 / 255.0f, 86 / 255.0f),
      engine::Color(87 / 255.0f, 158 / 255.0f, 255 / 255.0f),
      engine::Color(165 / 255.0f, 255 / 255.0f, 86 / 255.0f),
      engine::Color(178 / 255.0f, 87 / 255.0f, 255 / 255.0f),
      engine::Color(86 / 255.0f, 255 / 255.0f, 255 / 255.0f),
      engine::Color(255 / 255.0f, 87 / 255.0f, 134 / 255.0f),
      engine::Color(255 / 255.0f, 255 / 255.0f, 255 / 255.0f),
  };
  int colorIndex = 0;
  engine::Material* material = nullptr;  // taken at start-up; null when the reticle has no renderer
  static constexpr float kSnappedScale = 1.3f;  // the reticle's size while snapped onto a wall or corner
  WallCornerSnap::Kind snap = WallCornerSnap::Kind::None;  // this frame's snap onto the walls
  ReticleSteadier steadier;
  engine::Vector3 baseScale{1.0f, 1.0f, 1.0f};  // the reticle's own scale, taken at start-up

  void SetShow(bool v) { bShow = v; }
  void SetRotate(bool v) { bRotate = v; }
  // The reticle's world position while it is shown; (0, INVALID_VALUE, 0)
  // while it is hidden.
  engine::Vector3 GetPosition() const;
  void SetPosition(engine::Vector3 pos);

  // Hides the reticle and takes its renderer's own material.
  void Start() override;
  void Update() override;

 private:
  engine::Vector3 SteadyPoint(const tracking::HitResult& hit, const tracking::Pose& camera);
};
