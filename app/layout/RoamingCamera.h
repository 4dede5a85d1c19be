#pragma once
// The walk-through (漫游) of the layout screen's 3D view: a first-person
// camera standing in the model at eye height. One moving finger looks
// around (right turns right, up looks up); two fingers walk: moved together
// they walk the way they move (up is forward), spread or pinched they walk
// forward or back. Walls, door leaves, panes, sills and rails stop the walk
// a body's width short of them (tested at eye and at knee height), and a
// step into a wall at a slant slides along it. Open doorways let the
// walker through. In the desktop simulator the phone's walking keys walk
// here instead (W / S forward and back, A / D to the side, the arrows turn
// and tilt, at the phone's speeds): the walker claims them while it is
// shown, and says where it stands when they are let go.
//
// The object carries an engine::Camera drawing the same picture as the
// orbit camera; the layout screen shows one of the two at a time. Enter()
// puts the walker on the floor point given (world frame) looking level
// along a world yaw (degrees clockwise from +z seen from above). The
// walker keeps standing where it was left when the screen shows it again.
// Pieces are found by physics queries on CollisionLayerMask; nothing is
// owned. Main thread only.

#include <vector>

#include "engine/Component.h"
#include "engine/Layers.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

class RoamingCamera : public engine::Component {
 public:
  static constexpr float kEyeHeight = 1.6f;    // metres above the floor
  static constexpr float kKneeHeight = 0.35f;  // low sills and rails stop the walk too
  static constexpr float kBodyRadius = 0.25f;  // metres kept from a piece
  static constexpr float kMaxPitch = 60.0f;    // degrees up or down
  static constexpr float kLookDegreesPerPixel = 0.12f;
  static constexpr float kWalkMetresPerPixel = 0.004f;
  static constexpr float kKeyWalkSpeed = 1.2f;   // metres a second, as the simulated phone walks
  static constexpr float kKeyTurnSpeed = 75.0f;  // degrees a second
  static constexpr float kKeyTiltSpeed = 60.0f;  // degrees a second

  int CollisionLayerMask = 1 << engine::LayerMask::Model;
  float yaw = 0.0f;    // degrees, clockwise from +z seen from above
  float pitch = 0.0f;  // degrees, positive looks down

  // Where to stand first: `centre` (world) when it lies on one of the
  // floors (outlines in world coordinates, x and z read) a body's width
  // from its edges, otherwise the floor point farthest from any edge (an L
  // or U-shaped room's centre may be a corner or outside); `centre` when
  // there is no floor. The height is the centre's.
  static engine::Vector3 StandingSpot(const std::vector<std::vector<engine::Vector3>>& floors,
                                      engine::Vector3 centre);
  // Stands on floorPoint (world) at eye height, looking level along yaw.
  void Enter(engine::Vector3 floorPoint, float yawDegrees);
  // Turns the view by so many degrees (pitch clamped to +-kMaxPitch).
  void Look(float yawDegrees, float pitchDegrees);
  // Walks a horizontal step in the view's own frame (metres forward and to
  // the right), stopping short of pieces; returns the distance walked.
  float Walk(float forward, float right);

  void LateUpdate() override;

 private:
  // How far the walker can go from where it stands along a horizontal unit
  // direction, before a body's width from the nearest piece.
  float Clearance(engine::Vector3 direction, float wanted) const;
  void Apply();
  // One journal line: where the walker stands and faces (on entering, and
  // when the walking keys are let go).
  void SayWhereStanding() const;
  // The walking keys held this frame; true when one is.
  bool WalkByKeys();

  float floorY_ = 0.0f;
  float lastSpread_ = 0.0f;  // pixels between two fingers at the last frame; 0: none
  engine::Vector2 lastMiddle_;
  bool keysHeld_ = false;  // a walking key was down last frame
};
