#include "web/WebXrTrackingService.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Mathf.h"
#include "tracking/PlaneGeometry.h"
#include "tracking/PlaneRayCast.h"
#include "web/XrSpace.h"

namespace web {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using tracking::HitResult;
using tracking::Plane;
using tracking::PlaneType;
using tracking::SessionFailure;
using tracking::TrackingState;

namespace {

// A centre hit lies on a plane when it is this close to it, metres.
constexpr float kOnPlane = 0.03f;
// Side of the square floor or wall made from a hit when the browser finds no planes.
constexpr float kHitPlaneSize = 20.0f;
// A hit whose normal has a smaller vertical part lies on a wall.
constexpr float kVerticalNormal = 0.2f;

// Compares corners pair by pair, in order; 1e-8 is a squared distance, so 0.1 mm apart still
// counts as equal. The same outline starting at another corner counts as different, which costs
// only a rebuild.
bool SameCorners(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if ((a[i] - b[i]).sqrMagnitude() > 1e-8f) return false;
  return true;
}

// The vertical flag outranks the label: an upright plane labelled "table" becomes Wall, and a
// horizontal one with an unknown label becomes Floor.
tracking::PlaneLabel LabelFor(const std::string& label, bool vertical) {
  if (vertical) return tracking::PlaneLabel::Wall;
  return label == "table" ? tracking::PlaneLabel::TableTop : tracking::PlaneLabel::Floor;
}

}  // namespace

WebXrTrackingService::WebXrTrackingService() = default;

// --- the page's side

void WebXrTrackingService::SetSessionAnswer(SessionAnswer answer, bool planeDetection) {
  answer_ = answer;
  planeDetection_ = planeDetection;
  // Other answers leave ended_ as it is, so after an ended session Update stays idle until a new
  // one is granted.
  if (answer == SessionAnswer::Granted) ended_ = false;
}

// The application's session still exists afterwards; it only reads as Paused and gets no more
// frames. The Pending answer makes permission requests wait for the next one.
void WebXrTrackingService::SessionEnded() {
  ended_ = true;
  answer_ = SessionAnswer::Pending;
  xrFrame_ = false;
  LogInfo("the browser ended the AR session");
}

void WebXrTrackingService::BeginXrFrame(Vector3 position, Quaternion rotation, float fieldOfView, bool tracking) {
  xrPose_ = tracking::Pose{XrToEngine(position.x, position.y, position.z),
                           XrToEngine(rotation.x, rotation.y, rotation.z, rotation.w)};
  // An unusable angle leaves the previous one in place, since the tangent in ScreenPointToRay
  // grows without bound towards 180 degrees.
  if (fieldOfView > 1.0f && fieldOfView < 179.0f) fieldOfView_ = fieldOfView;
  xrTracking_ = tracking;
  xrFrame_ = true;
  xrHits_.clear();
  for (Slot& s : slots_) s.seen = false;
}

// Finds the slot for this id or appends an empty one. Appending may move the slots, so a Slot
// reference must not be kept across another call; the Plane behind the pointer does not move.
WebXrTrackingService::Slot& WebXrTrackingService::SlotFor(const std::string& id) {
  auto it = slotById_.find(id);
  if (it != slotById_.end()) return slots_[it->second];
  Slot slot;
  slot.plane = std::make_unique<Plane>();
  slot.plane->id = id;
  slots_.push_back(std::move(slot));
  slotById_.emplace(id, slots_.size() - 1);
  return slots_.back();
}

void WebXrTrackingService::AddPlane(const std::string& id, const std::string& label, bool vertical,
                                    const std::vector<Vector3>& xrCorners) {
  std::vector<Vector3> corners;
  corners.reserve(xrCorners.size());
  for (const Vector3& c : xrCorners) corners.push_back(XrToEngine(c.x, c.y, c.z));
  // WebXR closes some polygons by repeating the first corner.
  if (corners.size() > 3 && (corners.front() - corners.back()).sqrMagnitude() < 1e-10f) corners.pop_back();

  Slot& slot = SlotFor(id);
  slot.seen = true;
  if (!slot.corners.empty() && SameCorners(slot.corners, corners)) return;

  Plane built;
  std::string problem;
  if (!tracking::PlaneGeometry::Build(id, LabelFor(label, vertical), corners, built, problem)) {
    // A plane built earlier keeps its last good shape, without a log line.
    if (slot.corners.empty()) LogError("plane " + id + " ignored: " + problem);
    return;
  }
  // A wall faces the viewer that found it; its corners' order says nothing.
  if (built.type == PlaneType::Vertical &&
      Vector3::Dot(built.normal(), xrPose_.position - built.centerPose.position) < 0.0f) {
    // Corner order sets the direction of the normal, so reversing the corners turns the wall
    // round. The test uses the pending viewer pose, so BeginXrFrame has to come before AddPlane.
    std::vector<Vector3> reversed(corners.rbegin(), corners.rend());
    if (tracking::PlaneGeometry::Build(id, built.label, reversed, built, problem)) corners = std::move(reversed);
  }
  // The built plane knows nothing of the session, so the state is carried over. Assigning into the
  // existing object keeps the application's pointers valid.
  built.trackingState = slot.plane->trackingState;
  *slot.plane = std::move(built);
  slot.corners = std::move(corners);
  slot.changed = slot.found;  // a known plane that moved; new ones are marked in Update
}

void WebXrTrackingService::AddCentreHit(Vector3 xrPosition, Vector3 xrNormal) {
  // Unit length lets MakeFloorFromHit read the normal's y as the cosine of the slope.
  xrHits_.push_back({XrToEngine(xrPosition.x, xrPosition.y, xrPosition.z),
                     XrToEngine(xrNormal.x, xrNormal.y, xrNormal.z).normalized()});
}

// Without plane detection the hit test's own surfaces stand in for planes:
// a hit facing up is a floor (a square around it at its height), a hit on
// a vertical surface is a wall (a square standing on it, facing the hit's
// normal). A surface already made is not made again.
void WebXrTrackingService::MakePlaneFromHit(const Hit& hit) {
  const bool floor = hit.normal.y > 0.9f;
  const bool wall = std::fabs(hit.normal.y) < kVerticalNormal;
  if (!floor && !wall) return;
  for (const Slot& s : slots_) {
    if (s.corners.empty()) continue;
    const Plane& plane = *s.plane;
    if (floor && plane.type == PlaneType::HorizontalUpwardFacing &&
        std::fabs(plane.centerPose.position.y - hit.position.y) < kOnPlane)
      return;
    if (wall && plane.type == PlaneType::Vertical && Vector3::Dot(plane.normal(), hit.normal) > 0.9f &&
        tracking::PlaneRayCast::PlaneUnder(hit.position, {&plane}, kOnPlane))
      return;
  }
  const float h = kHitPlaneSize / 2.0f;
  const Vector3 c = hit.position;
  std::vector<Vector3> corners;
  if (floor) {
    corners = {{c.x - h, c.y, c.z - h}, {c.x + h, c.y, c.z - h}, {c.x + h, c.y, c.z + h}, {c.x - h, c.y, c.z + h}};
  } else {
    const Vector3 along = Vector3::Cross(Vector3::up(), hit.normal).normalized() * h;
    const Vector3 up = Vector3::up() * h;
    corners = {c - along - up, c + along - up, c + along + up, c - along + up};
  }
  const tracking::PlaneLabel label = floor ? tracking::PlaneLabel::Floor : tracking::PlaneLabel::Wall;
  Plane built;
  std::string problem;
  if (!tracking::PlaneGeometry::Build("hit-" + std::string(floor ? "floor-" : "wall-") + std::to_string(++planesMade_),
                                      label, corners, built, problem))
    return;
  if (wall && Vector3::Dot(built.normal(), hit.normal) < 0.0f) {
    std::reverse(corners.begin(), corners.end());
    if (!tracking::PlaneGeometry::Build(built.id, label, corners, built, problem)) return;
  }
  Slot& slot = SlotFor(built.id);
  *slot.plane = std::move(built);
  slot.corners = std::move(corners);
}

// --- availability and install: the browser has no service app to install

bool WebXrTrackingService::IsEngineAvailable() { return answer_ != SessionAnswer::NoWebXR; }

tracking::InstallResult WebXrTrackingService::RequestInstall(bool) {
  // The status still reads Installed, as there is nothing to install; the failure field carries
  // the refusal.
  if (answer_ == SessionAnswer::NoWebXR)
    return {tracking::InstallStatus::Installed, tracking::InstallFailure::DeviceNotCompatible};
  return {};
}

// --- permissions: the camera comes with the session the user allowed

// Only a user who refused the session has refused the camera; a session the
// browser could not give for another reason fails when it is created, with
// that reason's dialog.
bool WebXrTrackingService::IsPermissionGranted(std::string_view permission) {
  return permission == tracking::kCameraPermission && answer_ != SessionAnswer::Refused &&
         answer_ != SessionAnswer::Pending;
}

// The request is not completed here even if the answer is known; that happens in RunPendingTasks.
std::shared_ptr<tracking::PermissionRequest> WebXrTrackingService::RequestPermissions(
    std::vector<std::string> permissions) {
  auto request = std::make_shared<tracking::PermissionRequest>(std::move(permissions));
  pending_.push_back(request);
  return request;
}

void WebXrTrackingService::RunPendingTasks() {
  if (answer_ == SessionAnswer::Pending) return;  // the user has not answered yet
  std::vector<std::shared_ptr<tracking::PermissionRequest>> due;
  due.swap(pending_);  // a continuation may ask again
  for (auto& request : due) {
    bool all = true;
    // One permission other than the camera fails the whole request; an empty list counts as
    // granted.
    for (const std::string& p : request->permissions()) all = all && IsPermissionGranted(p);
    request->Complete(all);
  }
}

// --- session

SessionFailure WebXrTrackingService::CreateSession() {
  switch (answer_) {
    case SessionAnswer::Granted: break;
    case SessionAnswer::NoWebXR:
    case SessionAnswer::ArUnsupported: return SessionFailure::DeviceNotCompatible;
    case SessionAnswer::Refused: return SessionFailure::CameraPermissionDenied;
    case SessionAnswer::FeaturesUnsupported: return SessionFailure::ConfigurationNotSupported;
    case SessionAnswer::Pending:
    case SessionAnswer::Failed: return SessionFailure::Other;
  }
  // Stopping the old session clears the found marks, so its planes are announced as new again. The
  // new session starts paused with a default configuration, so ConfigureSession has to follow.
  if (sessionExists_) StopSession();
  sessionExists_ = true;
  running_ = false;
  config_ = tracking::TrackingConfig{};
  return SessionFailure::None;
}

SessionFailure WebXrTrackingService::ConfigureSession(const tracking::TrackingConfig& config) {
  if (!sessionExists_) return SessionFailure::Other;
  config_ = config;
  return SessionFailure::None;
}

SessionFailure WebXrTrackingService::ResumeSession() {
  // Without a session this reports no failure, yet nothing starts running.
  if (!sessionExists_) return SessionFailure::None;
  if (answer_ == SessionAnswer::Refused) return SessionFailure::CameraPermissionDenied;
  if (answer_ != SessionAnswer::Granted) return SessionFailure::Other;
  running_ = true;
  for (Slot& s : slots_)
    if (s.found) s.plane->trackingState = TrackingState::Tracking;
  return SessionFailure::None;
}

void WebXrTrackingService::PauseSession() {
  if (!sessionExists_) return;
  running_ = false;
  for (Slot& s : slots_)
    if (s.found) s.plane->trackingState = TrackingState::Paused;
}

// Only the session marks are cleared. Geometry and corners stay in the slots, so the next session
// can find the same Plane objects again.
void WebXrTrackingService::StopSession() {
  if (!sessionExists_) return;
  sessionExists_ = running_ = hasFrame_ = false;
  framePose_ = tracking::Pose::identity();
  frameHits_.clear();
  for (Slot& s : slots_) {
    s.found = s.changed = s.isNew = false;
    s.plane->trackingState = TrackingState::Stopped;
  }
}

void WebXrTrackingService::SetDisplayGeometry(int width, int height) {
  displayWidth_ = width;
  displayHeight_ = height;
}

bool WebXrTrackingService::Finds(const Plane& plane) const {
  using tracking::PlaneFinding;
  switch (config_.planeFinding) {
    case PlaneFinding::Disabled: return false;
    case PlaneFinding::Horizontal: return plane.type == PlaneType::HorizontalUpwardFacing;
    case PlaneFinding::Vertical: return plane.type == PlaneType::Vertical;
    case PlaneFinding::HorizontalAndVertical: return true;
  }
  return false;
}

// --- per frame

void WebXrTrackingService::Update() {
  for (Slot& s : slots_) s.isNew = false;
  if (!running_ || ended_ || !xrFrame_) {
    for (Slot& s : slots_) s.changed = false;
    return;
  }
  framePose_ = xrPose_;
  frameTracking_ = xrTracking_;
  frameHits_ = xrHits_;
  hasFrame_ = true;
  if (!planeDetection_)
    for (const Hit& h : frameHits_) MakePlaneFromHit(h);
  for (Slot& s : slots_) {
    if (s.corners.empty() || !Finds(*s.plane)) {
      s.changed = false;
      continue;
    }
    if (!s.found) {
      s.found = s.isNew = s.changed = true;
      s.plane->trackingState = TrackingState::Tracking;
    }
  }
}

// --- the current frame

void WebXrTrackingService::GetPlanes(std::vector<const Plane*>& planes, tracking::TrackableQuery filter) const {
  planes.clear();
  for (const Slot& s : slots_) {
    if (!s.found) continue;
    if (filter == tracking::TrackableQuery::New && !s.isNew) continue;
    if (filter == tracking::TrackableQuery::Updated && !s.changed) continue;
    planes.push_back(s.plane.get());
  }
}

TrackingState WebXrTrackingService::GetTrackingState() const {
  // Running without a viewer pose also reads as Paused, the same as a session that is paused or
  // ended by the browser.
  if (running_ && !ended_) return frameTracking_ ? TrackingState::Tracking : TrackingState::Paused;
  return sessionExists_ ? TrackingState::Paused : TrackingState::Stopped;
}

engine::Ray WebXrTrackingService::ScreenPointToRay(Vector2 pixel) const {
  return tracking::PlaneRayCast::ScreenPointToRay(framePose_, fieldOfView_, displayWidth_, displayHeight_, pixel);
}

std::vector<const Plane*> WebXrTrackingService::FoundPlanes() const {
  std::vector<const Plane*> planes;
  for (const Slot& s : slots_)
    if (s.found) planes.push_back(s.plane.get());
  return planes;
}

// The screen centre has the browser's own hits, each put on the known plane
// it lies on; any other pixel, or a centre whose hits lie on no known
// plane, casts the ray into the known planes.
std::vector<HitResult> WebXrTrackingService::HitTest(Vector2 pixel) const {
  if (!running_ || !hasFrame_) return {};
  const std::vector<const Plane*> planes = FoundPlanes();
  const bool centre = std::fabs(pixel.x - displayWidth_ / 2.0f) <= 1.0f && std::fabs(pixel.y - displayHeight_ / 2.0f) <= 1.0f;
  if (centre && !frameHits_.empty()) {
    std::vector<HitResult> hits;
    for (const Hit& h : frameHits_) {
      const Plane* plane = tracking::PlaneRayCast::PlaneUnder(h.position, planes, kOnPlane);
      if (!plane) continue;
      Vector3 p = h.position;
      p -= plane->normal() * Vector3::Dot(plane->normal(), p - plane->centerPose.position);
      hits.push_back({tracking::Pose{p, plane->centerPose.rotation}, Vector3::Distance(framePose_.position, p), plane});
    }
    if (!hits.empty()) return hits;
  }
  return tracking::PlaneRayCast::Cast(ScreenPointToRay(pixel), planes);
}

// --- log

void WebXrTrackingService::LogInfo(std::string_view text) {
  // Each line is also kept in log_, so that log() can return it later.
  engine::Log::Info(text);
  log_.push_back({engine::LogLevel::Info, std::string(text)});
}

void WebXrTrackingService::LogError(std::string_view text) {
  engine::Log::Error(text);
  log_.push_back({engine::LogLevel::Error, std::string(text)});
}

}  // namespace web
