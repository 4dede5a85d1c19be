#pragma once
// The 3D model builder of the layout screen: turns the segment collection
// into walls, glass walls, door openings, doors, windows, French windows and
// railings, a floor for every closed run and cylindrical joint posts where
// walls meet; centres the model, sizes the ground, places the orbit camera
// and steps a sun through the day at the layout's place.
//
// Frame of the pieces: every object of the model sits directly under
// `parent` (the model root): the camera instance, the pivot, floors, joint
// posts, plain walls and element groups. An element group is an empty
// object named after the tool, at the segment's midpoint on the floor line
// (plus `offset`), turned by getAngle(end - start) about y; its pieces are
// unit primitives scaled to their size, x along the segment, y up, z across.
// Where the pieces stand is the room model's (room::RoomModel): the segments
// of a closed run are the room's inner face, so their groups stand half a
// thickness outside the measured line; an open run's stand on it. Joint
// posts stand where the walls' centre lines meet. The pieces' sizes are the
// builders' own formulas.
// `offset` moves the centre of the plan's bounding rectangle to the root's
// origin and the first segment's start to height 0. Pieces, groups, joint
// posts and floors are on the layer "Model"; the camera and the pivot are not.
// When the model is done the root is turned by -Global::northAngle, which
// brings the plan's north to the stage's +z; the sun (under the stage) is
// placed accordingly (SunInStage), so noon light comes from the plan's south.
//
// Everything built is plain scene data (names, local transforms, meshes,
// materials), so the same build runs on a headless runtime and can be walked
// afterwards. The builder owns nothing it builds: the objects belong to the
// runtime and live under the model root until the layout screen goes.
//
// Failures: no segments builds only the camera (a later Draw tries again);
// a tool name that matches no element builds nothing for that segment; a
// segment whose start and end share x and z has no plan direction, gets no
// element and one log line; the run's floor and joint posts are made anyway.
// Segments with a coordinate that is not a number within reach are left out
// of the model, the bounds and the centring (Halvorn::PlaceableRuns), and
// their run is cut there; with no placeable segment Draw stops as with none.
//
// The sun step repeats every 0.15 s from the build on. Hiding the 3D view
// cancels it (the engine cancels a component's calls on disable); showing
// the view again restarts it, and destroying the builder cancels it for good.
// Main thread only.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Primitives.h"
#include "engine/Template.h"
#include "engine/ToolTraits.h"
#include "engine/Vector3.h"
#include "room/PlanVec.h"
#include "room/RoomParts.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace ui {
class Image;
class Text;
}  // namespace ui
class CameraRotateAround;
class Line;

class LayoutDraw3D : public engine::Component {
 public:
  using MaterialRef = std::shared_ptr<engine::Material>;

  static constexpr int kSunPositions = 60;
  static constexpr float kSunStepSeconds = 0.15f;
  static constexpr int kFirstSunMinute = 5 * 60;  // 05:00 local time
  static constexpr int kSunStepMinutes = 15;
  static constexpr const char* kSunOnIcon = "UI/Layout/光照效果";
  static constexpr const char* kSunOffIcon = "UI/Layout/光照效果Disable";

  // Storey height and wall thickness unless the scene overrides them, and
  // the heights above the floor line of the openings the builders cut.
  static constexpr float kDefaultHeight = room::Dimensions::kDefaultHeight;
  static constexpr float kDefaultThickness = room::Dimensions::kDefaultThickness;
  // (the tool traits' heights: one table for every reader)
  static constexpr float kDoorTop = engine::ToolTraits::kDoorHead;
  static constexpr float kGlassSingleDoorTop = engine::ToolTraits::kGlassSingleDoorHead;
  static constexpr float kWindowSill = engine::ToolTraits::kWindowSill;
  static constexpr float kWindowTop = engine::ToolTraits::kWindowHead;
  static constexpr float kFrenchWindowTop = engine::ToolTraits::kFrenchWindowHead;

  // Degrees above the horizon the orbit camera opens at, looking north.
  static constexpr float kOpeningPitch = 55.0f;
  CameraRotateAround* localCamera = nullptr;       // of the camera instance made by Draw
  engine::Template cameraPrefab;                   // scene-set: carries a CameraRotateAround
  engine::Transform* parent = nullptr;             // scene-set: the model root
  engine::Transform* groundTransform = nullptr;    // scene-set: scaled by CalcParams
  engine::GameObject* sun = nullptr;               // scene-set
  float sunIntensity = 1.2f;                       // scene-set: of the sun's light while it is up
  engine::GameObject* envLights = nullptr;         // scene-set
  ui::Image* sunShineAnalyzeImage = nullptr;       // scene-set: icon of the sunlight button
  ui::Text* sunShineAnalyzeText = nullptr;         // scene-set: the sun clock
  engine::Template floorPrefab;                    // scene-set: carries a PolygonDrawer
  MaterialRef wallMaterial;                        // walls, lintels, sills, joint posts, rails
  MaterialRef glassMaterial;                       // panes
  MaterialRef singleDoorMaterial;
  MaterialRef glassSingleDoorMaterial;             // read by no builder
  MaterialRef negGlassSingleDoorMaterial;          // leaf of the glass single door
  MaterialRef doubleDoorMaterial;
  MaterialRef glassDoubleDoorMaterial;
  MaterialRef sidingDoorMaterial;
  MaterialRef glassSidingDoorMaterial;
  MaterialRef rollingDoorMaterial;
  float height = kDefaultHeight;        // storey height, metres; expected above 2.4
  float thickness = kDefaultThickness;  // wall thickness, metres
  engine::Vector3 offset;  // centring offset, set by CalcParams
  float latitude = 30.460993f;
  float longitude = 114.40957f;
  std::array<engine::Vector3, kSunPositions> sunPos{};
  bool bDraw = false;
  int sunPosIndex = 0;

  // The layout's place, degrees.
  void Set(float _longitude, float _latitude);
  // Builds the model on the first call that finds segments; later calls return at once.
  void Draw();
  // Destroys the model built so far, so that the next Draw builds it from
  // the segments as they are then (an edited plan).
  void Forget();
  // The outline of every floor built (one per closed run), in world
  // coordinates; empty before Draw or without a closed run.
  std::vector<std::vector<engine::Vector3>> FloorOutlines() const;
  // Centring, ground, pivot, camera and sun path; false (nothing done) without segments.
  bool CalcParams();
  // At least 3 segments, and the last end within 0.1 m of the first start.
  static bool isClosed(const std::vector<Line*>& lines);
  // Degrees about y for a segment direction (x and z only); NaN when both are 0.
  static float getAngle(engine::Vector3 lookat);
  // One joint post standing on the floor at the world point pt.
  void Connect(engine::Vector3 pt);

  void Wall(const Line& line);
  void GlassWall(const Line& line);
  void Railing(const Line& line);
  void DoorOpen(const Line& line);
  void Door(const Line& line, const MaterialRef& material);
  void GlassSingleDoor(const Line& line, const MaterialRef& material);
  void SidingDoor(const Line& line, const MaterialRef& material);
  void RollingDoor(const Line& line, const MaterialRef& material);
  void Windows(const Line& line);
  void FrenchWindow(const Line& line);

  // Fills sunPos for today at the layout's place, r from the centre, places
  // the sun and starts the sun step.
  void CalcSunPosition(float r);
  // One sun step: clock label, sun position, next index.
  void SunLightMonitor();
  // The sunlight button: toggles between the sun with its clock and the
  // environment lights.
  void OnSunShineAnalyze();

  // A sun position of CelestialCoordinates (north along -z) in the frame of
  // the model root's parent, where the root's turn by -northAngle has put
  // the plan's north along +z: a half turn about y. The sun object and
  // whatever else lights the model from beside the root take this.
  static engine::Vector3 SunInStage(engine::Vector3 sky);
  // The sun at a sky position of CelestialCoordinates (see SunInStage). A
  // sun below the horizon gives no direct light (the model shows by sky
  // light), and the sunlight button's icon shows it set.
  void PlaceSun(engine::Vector3 sky);
  static constexpr engine::Color kSunSetTint{0.45f, 0.47f, 0.55f, 1.0f};

  // Restarts the sun step when the view is shown again after the build.
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void BuildElement(engine::ToolKind kind, const Line& line);
  // Posts where a wall meets the next wall of its run (j is the wall's index).
  void JoinWall(const std::vector<Line*>& run, size_t j);
  void BuildFloor(const std::vector<Line*>& run, room::PlanVec post);

  // An empty element group for the segment, lifted by `lift` above its midpoint.
  engine::GameObject* BeginGroup(const Line& line, engine::Vector3 lift = {});
  // A primitive child of group; a null name keeps the primitive's own, a
  // null material the primitive's default.
  engine::GameObject* AddPiece(engine::GameObject* group, engine::PrimitiveType shape, const char* name,
                               engine::Vector3 size, engine::Vector3 centre, const MaterialRef& material);
  engine::GameObject* AddBox(engine::GameObject* group, const char* name, engine::Vector3 size,
                             engine::Vector3 centre, const MaterialRef& material = nullptr) {
    return AddPiece(group, engine::PrimitiveType::Cube, name, size, centre, material);
  }
  engine::GameObject* AddCylinder(engine::GameObject* group, const char* name, engine::Vector3 size,
                                  engine::Vector3 centre, const MaterialRef& material = nullptr) {
    return AddPiece(group, engine::PrimitiveType::Cylinder, name, size, centre, material);
  }
  // Puts the group and everything under it on the layer "Model".
  static void EndGroup(engine::GameObject* group);
  // Lintel and the two cylindrical jamb posts above a 2 m opening.
  void LintelWithPosts(engine::GameObject* group, float length);
  void StartSunStep();

  // False once CalcSunPosition found that the layout's place is not one on
  // Earth: then the view has no sun, and the sunlight button does nothing.
  bool placeKnown_ = true;

  // While Draw builds: the room model's placement of the current segment
  // (from its measured line to where its wall stands) and its index there,
  // and the posts the model stands after each wall.
  engine::Vector3 standOff_;
  size_t wallIndex_ = 0;
  std::vector<std::optional<room::PlanVec>> postAfter_;
};
