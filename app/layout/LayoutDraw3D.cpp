/*
 * Builds the 3D model of a measured layout under the model root, one segment at a time. Draw makes
 * the camera, takes the runs that can be placed, lets CalcParams centre and size the scene, and
 * asks the room model where walls and joints stand. It then walks the runs, passing each segment's
 * placement to the builders through standOff_ and wallIndex_, so these hold good only while Draw
 * runs. Builders open a group with BeginGroup, fill it with AddPiece and finish with EndGroup.
 * Forget clears the result so that Draw can build again.
 */
#include "layout/LayoutDraw3D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/NumberText.h"
#include "engine/RunClosure.h"
#include "engine/Runtime.h"
#include "engine/ToolKind.h"
#include "engine/Transform.h"
#include "layout/CameraRotateAround.h"
#include "layout/PolygonDrawer.h"
#include "model/Global.h"
#include "model/Line.h"
#include "model/PlaceableRuns.h"
#include "model/RoomOfLines.h"
#include "model/SceneObjects.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Ties BuildFloor to FloorOutlines, which finds the floors again by this object name.
const std::string kFloorName = "地板";


// Tests exactly the case in which getAngle has no answer: a segment from (1, 0, 2) to (1, 2.5, 2)
// rises but has no direction in plan. The comparison is exact, so even a tiny x or z difference
// counts as a direction.
bool HasPlanDirection(const Line& line) {
  const Vector3 d = line.GetEnd() - line.GetStart();
  return d.x != 0.0f || d.z != 0.0f;
}

}  // namespace

// Call before Draw, because the sun path is worked out from this place during the build.
void LayoutDraw3D::Set(float _longitude, float _latitude) {
  longitude = _longitude;
  latitude = _latitude;
}

void LayoutDraw3D::Draw() {
  if (bDraw) return;
  if (!parent) {
    engine::Log::Error("LayoutDraw3D: no model root, nothing built");
    return;
  }
  // The camera has to exist before CalcParams, which hands it the pivot to turn around.
  GameObject* camera = engine::Instantiate(cameraPrefab, parent);
  localCamera = nullptr;
  if (camera) {
    camera->transform()->SetLocalScale(Vector3::one());
    localCamera = camera->GetComponent<CameraRotateAround>();
    if (!localCamera) engine::Log::Error("LayoutDraw3D: the camera template has no CameraRotateAround");
  }
  const std::vector<std::vector<Line*>> runs = Halvorn::PlaceableRuns(Halvorn::Global::linesManager, "LayoutDraw3D");
  if (!CalcParams()) return;

  // Where each piece stands is the room model's: a closed run's walls
  // stand outside its measured line (the room measured is the room inside),
  // joint posts where the walls' centre lines meet.
  const room::RoomModel model = Halvorn::RoomOfRuns(runs, {height, thickness});
  // One slot per wall of the room model, reset on each build; a slot stays empty where no post
  // follows that wall.
  postAfter_.assign(model.walls().size(), std::nullopt);
  for (const room::Joint& joint : model.joints())
    if (joint.post) postAfter_[joint.before] = joint.centre;
  // Both counters run across all runs and index the room model's lists. `wall` advances for every
  // segment, even one that builds nothing, and `floor` only for closed runs; after a run of 4
  // segments the next run starts at wall 4. Skipping an increment would give later segments
  // another wall's placement.
  size_t wall = 0, floor = 0;
  for (const std::vector<Line*>& run : runs) {
    if (isClosed(run)) BuildFloor(run, model.floors()[floor++].post);
    for (size_t j = 0; j < run.size(); ++j, ++wall) {
      const Line& line = *run[j];
      const room::Wall& w = model.walls()[wall];
      // Moves the piece against the inward normal: with inward (0, 1) and shift 0.1 the stand-off
      // is (0, 0, -0.1).
      standOff_ = Vector3{static_cast<float>(-w.inward.x * w.shift), 0.0f, static_cast<float>(-w.inward.z * w.shift)};
      wallIndex_ = wall;
      const engine::ToolKind kind = engine::KindOfTool(line.toolName);
      if (kind != engine::ToolKind::Floor) {
        // An unknown tool goes through even without a direction, so that BuildElement logs its
        // name; nothing is built for it, so no angle is needed.
        if (HasPlanDirection(line) || kind == engine::ToolKind::Unknown) {
          BuildElement(kind, line);
        } else {
          const Vector3 p = line.GetStart();
          engine::Log::Warning("LayoutDraw3D: segment '" + line.toolName + "' at (" + engine::FormatFloat(p.x) +
                               ", " + engine::FormatFloat(p.z) + ") has no plan direction; no element built");
        }
      }
      if (kind == engine::ToolKind::Wall && run.size() > 1) JoinWall(run, j);
    }
  }

  standOff_ = Vector3::zero();
  // Pieces are placed in the root's local frame, so this one turn carries the whole model with it.
  parent->SetLocalEulerAngles({0.0f, -Halvorn::Global::northAngle, 0.0f});
  // A view from straight above would look like the 2D plan: the model opens
  // seen from above its south side (the stage's +z is north), walls upright.
  if (localCamera) localCamera->Orbit(kOpeningPitch, 0.0f);
  // Set last, so a build that stopped early can be tried again.
  bDraw = true;
}

// Destroys every child of the root, the camera included, which is why localCamera is cleared.
// Walking from the last child down keeps the remaining indices valid if a destroyed child leaves
// the list at once.
void LayoutDraw3D::Forget() {
  if (!bDraw || !parent) return;
  for (int i = parent->childCount() - 1; i >= 0; --i) engine::Destroy(parent->GetChild(i)->gameObject());
  localCamera = nullptr;
  bDraw = false;
}

// Derives all scene sizes from the plan's diagonal. For bounds from (0, 0) to (4, 3) the diagonal
// is 5: the ground is scaled to 10, the camera gets 10, the sun path 15, and offset becomes (-2,
// -y0, -1.5).
bool LayoutDraw3D::CalcParams() {
  // Over the segments both views can place: the first one's start sets the
  // bounds, every end point widens them.
  LinesManager& lines = Halvorn::Global::linesManager;
  const Line* first = nullptr;
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  for (int i = 0; i < lines.Count(); ++i) {
    const Line* line = lines.Get(i);
    if (!Halvorn::IsPlaceable(*line)) continue;
    if (!first) {
      first = line;
      const Vector3 s = line->GetStart();
      minX = maxX = s.x;
      minZ = maxZ = s.z;
    }
    for (const Vector3& p : {line->GetStart(), line->GetEnd()}) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minZ = std::min(minZ, p.z);
      maxZ = std::max(maxZ, p.z);
    }
  }
  if (!first) return false;

  const float dx = maxX - minX, dz = maxZ - minZ;
  const float diagonal = std::sqrt(dx * dx + dz * dz);
  if (groundTransform) groundTransform->SetLocalScale({2.0f * diagonal, -0.005f, 2.0f * diagonal});

  const float y0 = first->GetStart().y;
  offset = -Vector3{(minX + maxX) * 0.5f, y0, (minZ + maxZ) * 0.5f};

  GameObject* pivot = engine::CreateObject("Pivot", parent);
  pivot->transform()->SetLocalPosition(Vector3::zero());
  if (localCamera) localCamera->Set(pivot->transform(), 2.0f * diagonal);

  CalcSunPosition(3.0f * diagonal);
  return true;
}

// Compares the ends in plan only, ignoring height. The empty check must come first, since front
// and back need an element.
bool LayoutDraw3D::isClosed(const std::vector<Line*>& lines) {
  if (lines.empty()) return false;
  const Vector3 first = lines.front()->GetStart(), last = lines.back()->GetEnd();
  return engine::RunClosure::Closes(lines.size(), first.x, first.z, last.x, last.z);
}

// Folds the direction into a base angle from 0 to 90 degrees, then picks the quadrant: (1, 0, 1)
// gives 180 - 45 = 135, and (1, 0, -1) gives 45 + 180 = 225. Directions along an axis reach the
// last branch and give 0 for x or 90 for z, whichever way the segment runs; with x at 0 the
// division yields infinity, whose arctangent is 90 degrees.
float LayoutDraw3D::getAngle(Vector3 lookat) {
  constexpr float kPi = 3.1415927f;
  constexpr float kTwoPi = 6.2831855f;
  const float x = lookat.x, z = lookat.z;
  if (x == 0.0f && z == 0.0f) return std::numeric_limits<float>::quiet_NaN();
  const float a = std::atan(std::fabs(z / x));
  float angle;
  if (x > 0 && z > 0) {
    angle = kPi - a;
  } else if (x < 0 && z < 0) {
    angle = kTwoPi - a;
  } else if (x > 0 && z < 0) {
    angle = a + kPi;
  } else if (x < 0 && z > 0) {
    angle = a + kTwoPi;
  } else {
    angle = a;
  }
  return angle * 180.0f / kPi;
}

// The cylinder primitive is two units tall, so its y scale is half the height: for a height of 3
// both the scale and the lift are 1.5. standOff_ is not added, because callers pass a joint centre
// that is already in its final place.
void LayoutDraw3D::Connect(Vector3 pt) {
  GameObject* post = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cylinder);
  post->SetName("Connect");
  engine::Transform* t = post->transform();
  t->SetParent(parent, false);
  t->SetLocalScale({thickness, height * 0.5f, thickness});
  t->SetLocalPosition(pt + offset + Vector3{0.0f, height * 0.5f, 0.0f});
  if (wallMaterial) post->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(wallMaterial);
  post->SetLayer(engine::LayerMask::Model);
}

// Takes only the start of each segment as a corner, since in a closed run the last end meets the
// first start. Corners stay in measured coordinates and the floor object's position applies the
// offset. The post is made even when the floor template is missing.
void LayoutDraw3D::BuildFloor(const std::vector<Line*>& run, room::PlanVec post) {
  std::vector<Vector3> corners;
  corners.reserve(run.size());
  for (const Line* line : run) corners.push_back(line->GetStart());

  if (GameObject* floor = engine::Instantiate(floorPrefab, parent)) {
    floor->transform()->SetLocalPosition(offset);
    floor->transform()->SetLocalScale(Vector3::one());
    floor->SetName(kFloorName);
    floor->SetLayer(engine::LayerMask::Model);
    if (auto* drawer = floor->GetComponent<PolygonDrawer>()) {
      drawer->vertices = corners;
      drawer->Draw();
    } else {
      engine::Log::Error("LayoutDraw3D: the floor template has no PolygonDrawer");
    }
  }
  Connect({static_cast<float>(post.x), corners.front().y, static_cast<float>(post.z)});
}

// TransformPoint includes the root's turn to north, so outlines read after Draw match the model as
// it stands.
std::vector<std::vector<Vector3>> LayoutDraw3D::FloorOutlines() const {
  std::vector<std::vector<Vector3>> outlines;
  if (!parent) return outlines;
  for (int i = 0; i < parent->childCount(); ++i) {
    engine::Transform* child = parent->GetChild(i);
    if (child->gameObject()->name() != kFloorName) continue;
    const auto* drawer = child->gameObject()->GetComponent<PolygonDrawer>();
    if (!drawer || drawer->vertices.size() < 3) continue;
    std::vector<Vector3>& outline = outlines.emplace_back();
    for (const Vector3& v : drawer->vertices) outline.push_back(child->TransformPoint(v));
  }
  return outlines;
}

void LayoutDraw3D::JoinWall(const std::vector<Line*>& run, size_t j) {
  // The room model decides where a wall meets the next (its joint's post):
  // after a wall whose next segment is a wall, and round a run's closing
  // corner only where the last end lies on the first start.
  if (wallIndex_ >= postAfter_.size() || !postAfter_[wallIndex_]) return;
  // The room model gives the plan position only; the height comes from the wall's measured end.
  const room::PlanVec p = *postAfter_[wallIndex_];
  Connect({static_cast<float>(p.x), run[j]->GetEnd().y, static_cast<float>(p.z)});
}

// Several door tools share one builder and differ only in the material passed.
void LayoutDraw3D::BuildElement(engine::ToolKind kind, const Line& line) {
  using K = engine::ToolKind;
  switch (kind) {
    case K::GlassWall: GlassWall(line); break;
    case K::Wall: Wall(line); break;
    case K::DoorOpening: DoorOpen(line); break;
    case K::SingleDoor: Door(line, singleDoorMaterial); break;
    case K::GlassSingleDoor: GlassSingleDoor(line, negGlassSingleDoorMaterial); break;
    case K::DoubleDoor: Door(line, doubleDoorMaterial); break;
    case K::GlassDoubleDoor: Door(line, glassDoubleDoorMaterial); break;
    case K::SlidingDoor: SidingDoor(line, sidingDoorMaterial); break;
    case K::GlassSlidingDoor: Door(line, glassSidingDoorMaterial); break;
    case K::RollingDoor: RollingDoor(line, rollingDoorMaterial); break;
    case K::FrenchWindow: FrenchWindow(line); break;
    case K::Window: Windows(line); break;
    case K::Railing: Railing(line); break;
    case K::Floor: break;  // the run's floor is built from the run, not from the segment
    case K::Unknown:
      engine::Log::Warning("LayoutDraw3D: tool '" + line.toolName + "' is not in the tools catalog; nothing built for it");
      break;
  }
}

// The segment needs a plan direction, or the angle is NaN. A segment from (0, 0, 0) to (4, 0, 0)
// with offset (-2, 0, -1.5) and stand-off (0, 0, -0.1) puts its group at (0, 0, -1.6).
GameObject* LayoutDraw3D::BeginGroup(const Line& line, Vector3 lift) {
  const Vector3 s = line.GetStart(), e = line.GetEnd();
  GameObject* group = engine::CreateObject(line.toolName, parent);
  engine::Transform* t = group->transform();
  t->SetLocalScale(Vector3::one());
  t->SetLocalEulerAngles({0.0f, getAngle(e - s), 0.0f});
  t->SetLocalPosition((s + e) / 2.0f + offset + lift + standOff_);
  return group;
}

// Size and centre are in the group's frame, which has scale one, so they read as metres; the piece
// takes its direction from the group alone.
GameObject* LayoutDraw3D::AddPiece(GameObject* group, engine::PrimitiveType shape, const char* name, Vector3 size,
                                   Vector3 centre, const MaterialRef& material) {
  GameObject* piece = engine::Primitives::CreatePrimitive(shape);
  if (name) piece->SetName(name);
  engine::Transform* t = piece->transform();
  t->SetParent(group->transform(), false);
  t->SetLocalScale(size);
  t->SetLocalPosition(centre);
  t->SetLocalRotation(engine::Quaternion::identity());
  if (material) piece->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  return piece;
}

// Call after the last piece is added, because only objects already in the tree get the layer.
void LayoutDraw3D::EndGroup(GameObject* group) {
  Halvorn::ForEachInTree(group, [](GameObject* g) { g->SetLayer(engine::LayerMask::Model); });
}

// Before the build there is no sun path to step through, and the IsInvoking check keeps a second
// repeating step from being started beside a running one.
void LayoutDraw3D::OnEnable() {
  if (bDraw && !IsInvoking("SunLightMonitor")) StartSunStep();
}

void LayoutDraw3D::OnDestroy() { CancelInvoke(); }
